/*
 * Reads a dataset's description from its Python dictionary and lists datasets by calling the
 * companion module's list_datasets with the search paths. Its answer is split into found and
 * skipped entries, and the skipped ones are turned into warnings.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/dataset/dataset.hpp"

namespace vesk::inspect::dataset {

std::optional<std::string> DatasetInfo::get_description() const {
  // Borrowed; a plain dict lookup that cannot raise for a str key.
  PyObject* value = PyDict_GetItemString(attribs.object.get(), "description");
  // An absent key gives no description rather than an error.
  if (!value) return std::nullopt;
  return py::object_text(value);
}

Result<Discovered<DatasetInfo>> discover_datasets(const std::vector<std::string>& paths) {
  py::Object listed = VESK_TRY(py::py_call("vesk_inspect.dataset", "list_datasets", paths));
  return split_discovered<DatasetInfo>(listed.get());
}

Result<std::vector<DatasetInfo>> list_datasets(const std::vector<std::string>& paths) {
  auto listed = VESK_TRY(discover_datasets(paths));
  warn_skipped(listed.skipped);
  return std::move(listed.found);
}

}  // namespace vesk::inspect::dataset
