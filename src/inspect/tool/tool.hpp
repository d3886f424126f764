// The description of a tool offered to a model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspect/json/json.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::tool {

// Describes a tool's parameters as a JSON-schema object: the schema of each parameter by name, the
// names that must be given, and whether names outside `properties` are allowed (false unless set).
struct ToolParams {
  py::Map<json::JSONSchema> properties;
  std::vector<std::string> required;
  bool additional_properties = false;
};
// The record gives `additional_properties` a second name, "additionalProperties", besides its own.
inline const auto& py_record(ToolParams*) {
  static const auto r =
      py::record("ToolParams", py::field("properties", &ToolParams::properties),
                 py::field("required", &ToolParams::required),
                 py::field("additional_properties", "additionalProperties", &ToolParams::additional_properties));
  return r;
}

// A tool as offered to a model: its name, its description and its parameter schema.
struct ToolInfo {
  std::string name;
  std::string description;
  ToolParams parameters;
  // Absent when the tool has no options; otherwise a map of arbitrary values.
  std::optional<py::Map<py::Any>> options;
};
inline const auto& py_record(ToolInfo*) {
  static const auto r =
      py::record("ToolInfo", py::field("name", &ToolInfo::name), py::field("description", &ToolInfo::description),
                 py::field("parameters", &ToolInfo::parameters), py::field("options", &ToolInfo::options));
  return r;
}

}  // namespace vesk::inspect::tool
