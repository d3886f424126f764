// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "inspect/log/eval_log.hpp"

namespace vesk::inspect::log {

Result<EvalLog> EvalLog::extract(PyObject* o) { return py::read_declared(o, py_record(static_cast<EvalLog*>(nullptr))); }

}  // namespace vesk::inspect::log
