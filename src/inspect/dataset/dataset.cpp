#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/dataset/dataset.hpp"

namespace vesk::inspect::dataset {

std::optional<std::string> DatasetInfo::get_description() const {
  // Borrowed; a plain dict lookup that cannot raise for a str key.
  PyObject* value = PyDict_GetItemString(attribs.object.get(), "description");
  if (!value) return std::nullopt;
  return py::object_text(value);
}

Result<std::vector<DatasetInfo>> list_datasets(const std::vector<std::string>& paths) {
  py::Object found = VESK_TRY(py::py_call("vesk_inspect.dataset", "list_datasets", paths));
  return py::extract<std::vector<DatasetInfo>>(found.get());
}

}  // namespace vesk::inspect::dataset
