// A score given to a sample, and its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::scorer {

namespace detail {
// The integer and float readings that leave a Python bool to the boolean alternative.
Result<std::int64_t> int_not_bool(PyObject* o);
Result<double> float_not_bool(PyObject* o);
}  // namespace detail

// One scalar: String, Int, Float or Bool (a Python bool is always Bool).
struct Scalar : std::variant<std::string, std::int64_t, double, bool> {
  using variant::variant;
  static Result<Scalar> extract(PyObject* o);
};
inline const auto& py_choice(Scalar*) {
  static const auto c =
      py::untagged<Scalar>("Scalar", py::alt("String"), py::alt("Int", detail::int_not_bool),
                           py::alt("Float", detail::float_not_bool), py::alt("Bool"));
  return c;
}

// A score value: one scalar, a sequence of them, or a map of them.
struct Value : std::variant<Scalar, std::vector<Scalar>, py::Map<Scalar>> {
  using variant::variant;
  static Result<Value> extract(PyObject* o);
};
inline const auto& py_choice(Value*) {
  static const auto c = py::untagged<Value>("Value", py::alt("Scalar"), py::alt("Sequence"), py::alt("Map"));
  return c;
}

// The text form: a scalar as itself (a text unquoted, a float in its text form, "true"/"false");
// a sequence or a map as the compact debug text of the whole value.
std::string text(const Scalar& value);
std::string text(const Value& value);

struct Score {
  Value value;
  std::optional<std::string> answer;
  std::optional<std::string> explanation;
  std::optional<py::Map<py::Any>> metadata;
};
inline const auto& py_record(Score*) {
  static const auto r = py::record("Score", py::field("value", &Score::value), py::field("answer", &Score::answer),
                                   py::field("explanation", &Score::explanation),
                                   py::field("metadata", &Score::metadata));
  return r;
}

}  // namespace vesk::inspect::scorer
