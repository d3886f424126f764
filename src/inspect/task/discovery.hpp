// What the companion's discovery of tasks and datasets gives: the entries found, and those
// it passed over (a search path that names nothing, a folder it cannot read, a file that is
// not regular, a name that is not UTF-8), each named.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "error/error.hpp"
#include "py/py.hpp"

namespace vesk::inspect {

// An entry that discovery passed over: its path as the companion writes it (odd bytes and
// control characters as backslash escapes) and why.
struct Skipped {
  std::string name;
  std::string reason;
};

inline const auto& py_record(Skipped*) {
  static const auto r = py::record("Skipped", py::field("name", &Skipped::name), py::field("reason", &Skipped::reason));
  return r;
}

template <class T>
struct Discovered {
  // In the companion's order.
  std::vector<T> found;
  std::vector<Skipped> skipped;
};

// Whether a listing item has a `reason` attribute. Lock held.
bool has_reason(PyObject* o);

// One item of a discovery listing: an object with a `reason` attribute is a Skipped, anything
// else a T (and fails as one). Lock held.
template <class T>
struct DiscoveredEntry : std::variant<T, Skipped> {
  using std::variant<T, Skipped>::variant;
  static Result<DiscoveredEntry> extract(PyObject* o) {
    if (has_reason(o)) return DiscoveredEntry(VESK_TRY(py::extract<Skipped>(o)));
    return DiscoveredEntry(VESK_TRY(py::extract<T>(o)));
  }
};

// The companion's listing split into what was found and what was passed over. Lock held.
template <class T>
Result<Discovered<T>> split_discovered(PyObject* listing) {
  Discovered<T> out;
  for (auto& entry : VESK_TRY(py::extract<std::vector<DiscoveredEntry<T>>>(listing))) {
    if (auto* found = std::get_if<T>(&entry)) out.found.push_back(std::move(*found));
    else out.skipped.push_back(std::get<Skipped>(std::move(entry)));
  }
  return out;
}

// Each entry passed over, as a warning: "Skipped '{name}': {reason}".
void warn_skipped(const std::vector<Skipped>& skipped);

}  // namespace vesk::inspect
