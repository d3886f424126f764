// A score's value in the shapes the log records use (a scalar, a list or a map of scalars),
// declared for the tests of the record mechanism and of debug texts.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "py/py.hpp"

namespace vesk::py::testing {
// Each test file gets its own copy, as if it declared these itself.
namespace {

Result<std::int64_t> int_not_bool(PyObject* o) {
  if (is_bool(o)) return cast_error(o, "int");
  return to_i64(o);
}
Result<double> float_not_bool(PyObject* o) {
  if (is_bool(o)) return cast_error(o, "float");
  return to_f64(o);
}

struct Scalar : std::variant<std::string, std::int64_t, double, bool> {
  using variant::variant;
};
inline const auto& py_choice(Scalar*) {
  static const auto c = untagged<Scalar>("Scalar", alt("String"), alt("Int", int_not_bool),
                                         alt("Float", float_not_bool), alt("Bool"));
  return c;
}

struct Value : std::variant<Scalar, std::vector<Scalar>, Map<Scalar>> {
  using variant::variant;
};
inline const auto& py_choice(Value*) {
  static const auto c = untagged<Value>("Value", alt("Scalar"), alt("Sequence"), alt("Map"));
  return c;
}

}  // namespace
}  // namespace vesk::py::testing
