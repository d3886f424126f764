// JSON-like values, JSON patch changes and tool parameter schemas, read from Python objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "debug/debug.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/shared.hpp"
#include "py/value.hpp"

namespace vesk::inspect::json {

struct JsonValue;
using JsonMap = py::Map<JsonValue>;
using JsonList = std::vector<JsonValue>;

// Any JSON-like value. Kinds in order: None, String, Int, Float, Bool, Map, List. A map or a
// list never changes once made, and copies of the value share it: copying a value costs the same
// whatever it holds.
struct JsonValue
    : std::variant<std::monostate, std::string, std::int64_t, double, bool, py::Shared<JsonMap>, py::Shared<JsonList>> {
  using variant::variant;

  bool is_null() const { return index() == 0; }

  // None, then bool, text, 64-bit integer, float, a dict of str keys, any sequence but a str;
  // anything else fails with TypeError "invalid JSON value '{text of the object}'". While a
  // py::ShareScope is open, a dict or list read before (the same object) gives the map or list
  // read then, so a message that many requests reference is held once. Lock held.
  static Result<JsonValue> extract(PyObject* object);
};

// The text form: "null", a text as itself, numbers in their text form, "true"/"false"; a map or
// a list as its compact debug text.
std::string text(const JsonValue& value);

// None, String("x"), Int(1), Float(1.0), Bool(true), Map({"a": Int(1)}), List([...]).
void debug_fmt(debug::Formatter& f, const JsonValue& value);

enum class JsonChangeOp { Remove, Add, Replace, Move, Test, Copy };
inline const auto& py_vocabulary(JsonChangeOp*) {
  static constexpr auto v = py::vocabulary<JsonChangeOp>(
      py::Exc::TypeError, "unknown JSON change op", py::word(JsonChangeOp::Remove, "remove", "Remove"),
      py::word(JsonChangeOp::Add, "add", "Add"), py::word(JsonChangeOp::Replace, "replace", "Replace"),
      py::word(JsonChangeOp::Move, "move", "Move"), py::word(JsonChangeOp::Test, "test", "Test"),
      py::word(JsonChangeOp::Copy, "copy", "Copy"));
  return v;
}
// The operation's word.
inline std::string_view text(JsonChangeOp op) { return py::word_of(op); }

// One change of a JSON patch.
struct JsonChange {
  JsonChangeOp op = JsonChangeOp::Add;
  std::string path;
  std::optional<std::string> from_location;
  JsonValue value;
  JsonValue replaced;
};
inline const auto& py_record(JsonChange*) {
  static const auto r = py::record("JsonChange", py::field("op", &JsonChange::op), py::field("path", &JsonChange::path),
                                   py::field("from_location", "from_", &JsonChange::from_location),
                                   py::field("value", &JsonChange::value), py::field("replaced", &JsonChange::replaced));
  return r;
}

// The schema of one tool parameter.
struct JSONSchema {
  std::optional<std::string> json_type;
  std::optional<std::string> format;
  std::optional<std::string> description;
  py::Any default_;
  std::optional<std::vector<py::Any>> enum_vals;
  std::optional<std::vector<std::string>> required;
};
inline const auto& py_record(JSONSchema*) {
  static const auto r = py::record(
      "JSONSchema", py::field("json_type", "type", &JSONSchema::json_type), py::field("format", &JSONSchema::format),
      py::field("description", &JSONSchema::description), py::field("default", &JSONSchema::default_),
      py::field("enum_vals", "enum", &JSONSchema::enum_vals), py::field("required", &JSONSchema::required));
  return r;
}

}  // namespace vesk::inspect::json
