// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/scorer/score.hpp"

#include "debug/debug.hpp"

namespace vesk::inspect::scorer {

namespace detail {
// A Python bool is a subclass of int, so without this check True would read as Int 1; rejecting it
// lets the untagged choice fall through to Bool.
Result<std::int64_t> int_not_bool(PyObject* o) {
  if (py::is_bool(o)) return py::cast_error(o, "int");
  return py::to_i64(o);
}
// Same rule for Float: True is refused here instead of being read as 1.0.
Result<double> float_not_bool(PyObject* o) {
  if (py::is_bool(o)) return py::cast_error(o, "float");
  return py::to_f64(o);
}
}  // namespace detail

// The common shapes are chosen by their exact type without trying (and failing) the
// alternatives before them; anything else, and every failure, takes the declared reading.
Result<Scalar> Scalar::extract(PyObject* o) {
  // Only an exact float takes this shortcut; a float subclass goes to the declared reading.
  if (PyFloat_CheckExact(o)) return Scalar(std::in_place_index<2>, PyFloat_AS_DOUBLE(o));
  // Bool must be tested before the int check, since a bool also passes as an int.
  if (PyBool_Check(o)) return Scalar(std::in_place_index<3>, o == Py_True);
  if (PyLong_CheckExact(o)) {
    // PyLong_AsLongLong returns -1 with an error set when the value overflows, for example 2**63.
    // That error is cleared so it does not linger into later calls, and the value goes on to the
    // declared reading.
    const long long i = PyLong_AsLongLong(o);
    if (!(i == -1 && PyErr_Occurred())) return Scalar(std::in_place_index<1>, static_cast<std::int64_t>(i));
    PyErr_Clear();
  }
  return py::read_declared(o, py_choice(static_cast<Scalar*>(nullptr)));
}

Result<Value> Value::extract(PyObject* o) {
  // Strings also go through Scalar::extract, whose declared reading handles them; lists, maps and
  // other shapes go straight to the declared reading of Value.
  if (PyFloat_CheckExact(o) || PyBool_Check(o) || PyUnicode_Check(o) || PyLong_CheckExact(o)) {
    auto s = Scalar::extract(o);
    if (s.ok()) return Value(std::move(s).value());
  }
  return py::read_declared(o, py_choice(static_cast<Value*>(nullptr)));
}

// Each alternative has its own branch; for example Int 42 gives "42", Bool true gives "true", and
// a string is returned without quotes.
std::string text(const Scalar& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) return v;
        if constexpr (std::is_same_v<V, std::int64_t>) return std::to_string(v);
        if constexpr (std::is_same_v<V, double>) return debug::float_text(v);
        if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
      },
      static_cast<const Scalar::variant&>(value));
}

// Index 0 is the Scalar alternative, which takes the unquoted scalar text; sequences and maps use
// the compact debug text.
std::string text(const Value& value) {
  if (const auto* s = std::get_if<0>(&value)) return text(*s);
  return debug::compact(value);
}

}  // namespace vesk::inspect::scorer
