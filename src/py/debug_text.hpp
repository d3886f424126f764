// Debug text of every type declared with py/record.hpp, from the same declaration that reads it:
// a record is its name with its fields in declared order, a choice the name of the kind it holds
// around its payload, a vocabulary value its name. Also the debug text of py::Any and
// py::EpochMillis.
#pragma once

#include "py/record.hpp"

#include "debug/debug.hpp"

namespace vesk::debug {

template <class T>
  requires py::detail::HasRecord<T>
void debug_fmt(Formatter& f, const T& value) {
  auto r = f.record(py::declared_name<T>());
  py::visit_fields(value, [&](std::string_view name, const auto& member) { r.field(name, member); });
  r.finish();
}

template <class T>
  requires py::detail::HasChoice<T>
void debug_fmt(Formatter& f, const T& value) {
  py::visit_choice(value, [&](std::string_view name, const auto& payload) { f.kind(name, payload); });
}

template <class E>
  requires py::detail::HasVocabulary<E>
void debug_fmt(Formatter& f, const E& value) {
  f.raw(py::name_of(value));
}

}  // namespace vesk::debug

namespace vesk::py {

// A kept Python object shows as the interpreter's repr() of it (taking the lock).
void debug_fmt(debug::Formatter& f, const Object& value);
void debug_fmt(debug::Formatter& f, const Dict& value);

}  // namespace vesk::py
