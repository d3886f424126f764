#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/event/tool_event.hpp"

namespace vesk::inspect::event {

// Texts, numbers and lists are chosen by their exact type without trying (and failing) the
// alternatives before theirs; anything else, and every failure, takes the declared reading.
Result<ToolResult> ToolResult::extract(PyObject* o) {
  if (PyLong_CheckExact(o) || PyBool_Check(o)) {
    const long long i = PyLong_AsLongLong(o);
    if (!(i == -1 && PyErr_Occurred())) return ToolResult(std::in_place_index<1>, static_cast<std::int64_t>(i));
    PyErr_Clear();
  } else if (PyFloat_CheckExact(o)) {
    return ToolResult(std::in_place_index<2>, PyFloat_AS_DOUBLE(o));
  } else if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    auto items = py::extract<std::vector<ToolResultItem>>(o);
    if (items.ok()) return ToolResult(std::in_place_index<7>, std::move(items).value());
  }
  return py::read_declared(o, py_choice(static_cast<ToolResult*>(nullptr)));
}

}  // namespace vesk::inspect::event
