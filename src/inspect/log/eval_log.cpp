// GCC 12 warns falsely about moving variants that hold containers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "inspect/log/eval_log.hpp"

namespace vesk::inspect::log {

Result<EvalLog> EvalLog::extract(PyObject* o) { return py::read_declared(o, py_record(static_cast<EvalLog*>(nullptr))); }

}  // namespace vesk::inspect::log
