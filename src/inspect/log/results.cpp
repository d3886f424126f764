#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/log/results.hpp"

#include "debug/debug.hpp"

namespace vesk::inspect::log {

// A float is taken by its exact type without first failing the integer alternative.
Result<MetricVal> MetricVal::extract(PyObject* o) {
  if (PyFloat_CheckExact(o)) return MetricVal(std::in_place_index<1>, PyFloat_AS_DOUBLE(o));
  return py::read_declared(o, py_choice(static_cast<MetricVal*>(nullptr)));
}

std::string text(const MetricVal& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  return debug::float_text(std::get<double>(value));
}

}  // namespace vesk::inspect::log
