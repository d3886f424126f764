// The identity cache of shared reads.
#include "py/shared.hpp"

namespace vesk::py {

namespace {
thread_local ShareScope* open_scope = nullptr;
}  // namespace

ShareScope::ShareScope() : outermost_(open_scope == nullptr) {
  if (outermost_) open_scope = this;
}

ShareScope::~ShareScope() {
  if (outermost_) open_scope = nullptr;
}

ShareScope* ShareScope::current() { return open_scope; }

std::shared_ptr<const void> ShareScope::find(PyObject* o, const void* tag) const {
  auto it = read_.find(o);
  if (it == read_.end() || it->second.tag != tag) return nullptr;
  return it->second.value;
}

void ShareScope::keep(PyObject* o, const void* tag, std::shared_ptr<const void> value) {
  read_.try_emplace(o, Entry{Object::borrow(o), tag, std::move(value)});
}

}  // namespace vesk::py
