// One dataset sample, as the sample-initialisation events of a transcript carry it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspect/log/sample_input.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::dataset {

// py_record binds each field to the Python key written beside it, so renaming a member leaves its
// key unchanged unless the string changes too.
struct Sample {
  log::SampleInput input;
  std::optional<std::vector<std::string>> choices;
  log::Target target;
  std::optional<log::SampleId> id;
  std::optional<py::Map<py::Any>> metadata;
};
// The record description is built once, on the first call, and shared afterwards; the pointer
// parameter only selects this overload.
inline const auto& py_record(Sample*) {
  static const auto r =
      py::record("Sample", py::field("input", &Sample::input), py::field("choices", &Sample::choices),
                 py::field("target", &Sample::target), py::field("id", &Sample::id),
                 py::field("metadata", &Sample::metadata));
  return r;
}

}  // namespace vesk::inspect::dataset
