// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "inspect/log/eval_log.hpp"
#include "py/shared.hpp"

namespace vesk::inspect::log {

Result<EvalSample> EvalSample::extract(PyObject* o) {
  py::ShareScope sharing;
  auto read = py::read_declared(o, py_record(static_cast<EvalSample*>(nullptr)));
  if (read.ok()) return read;
  // Each attribute as its short repr, or "?" when the object has none.
  auto shown = [&](std::string_view name) {
    auto value = py::get_attr(o, name);
    return value.ok() ? py::short_repr(value->get()) : std::string("?");
  };
  return py::labelled_error("sample id " + shown("id") + ", epoch " + shown("epoch"), std::move(read).error());
}

Result<EvalLog> EvalLog::extract(PyObject* o) { return py::read_declared(o, py_record(static_cast<EvalLog*>(nullptr))); }

}  // namespace vesk::inspect::log
