/*
 * Shows a kept Python object as its repr() under the lock, and a null one as None.
 */
#include "py/debug_text.hpp"

namespace vesk::py {

void debug_fmt(debug::Formatter& f, const Object& value) {
  if (!value) {
    f.raw("None");
    return;
  }
  LockScope lock;
  f.raw(repr_text(value.get()));
}

void debug_fmt(debug::Formatter& f, const Dict& value) { debug_fmt(f, value.object); }

}  // namespace vesk::py
