// Datasets as the companion's dataset module reports them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"
#include "inspect/task/discovery.hpp"
#include "py/py.hpp"

namespace vesk::inspect::dataset {

// A discovered dataset. `attribs` is the companion's dictionary itself, kept alive by the record.
struct DatasetInfo {
  std::string file;
  std::string name;
  py::Dict attribs;

  // The interpreter's text of the "description" entry of `attribs`, or none. Lock held.
  std::optional<std::string> get_description() const;
};

inline const auto& py_record(DatasetInfo*) {
  static const auto r =
      py::record("DatasetInfo", py::field("file", &DatasetInfo::file), py::field("name", &DatasetInfo::name),
                 py::field("attribs", &DatasetInfo::attribs));
  return r;
}

// The datasets found under the search paths, in the companion's order, and the entries it
// passed over. Lock held.
Result<Discovered<DatasetInfo>> discover_datasets(const std::vector<std::string>& paths);
// The datasets found; each entry passed over is a warning (warn_skipped). Lock held.
Result<std::vector<DatasetInfo>> list_datasets(const std::vector<std::string>& paths);

}  // namespace vesk::inspect::dataset
