// A call of a tool in a transcript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "inspect/event/base.hpp"
#include "inspect/json/json.hpp"
#include "inspect/model/chat_message.hpp"
#include "inspect/model/content.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::event {

// The view and the error of a call are the model's records.
using model::ToolCallContent;
using model::ToolCallError;

// One item of a list result: Text, Image, Audio or Video.
struct ToolResultItem
    : std::variant<model::ContentText, model::ContentImage, model::ContentAudio, model::ContentVideo> {
  using variant::variant;
};
// Untagged: no attribute names the alternative, and the names follow the variant's order Text,
// Image, Audio, Video.
inline const auto& py_choice(ToolResultItem*) {
  static const auto c = py::untagged<ToolResultItem>("ToolResultItem", py::alt("Text"), py::alt("Image"),
                                                     py::alt("Audio"), py::alt("Video"));
  return c;
}

// The result of a tool call: String, Int, Float, Text, Image, Audio, Video or List.
struct ToolResult : std::variant<std::string, std::int64_t, double, model::ContentText, model::ContentImage,
                                 model::ContentAudio, model::ContentVideo, std::vector<ToolResultItem>> {
  using variant::variant;
  // Tries exact types first. An int or a bool becomes Int, so True reads as Int 1. An exact float
  // becomes Float. An exact list or tuple becomes List when every item reads. Anything else, and
  // any failure along these paths, falls back to the declared choice below.
  static Result<ToolResult> extract(PyObject* o);
};
// The names must stay in the variant's index order, because extract builds indices 1, 2 and 7
// directly for Int, Float and List.
inline const auto& py_choice(ToolResult*) {
  static const auto c =
      py::untagged<ToolResult>("ToolResult", py::alt("String"), py::alt("Int"), py::alt("Float"), py::alt("Text"),
                               py::alt("Image"), py::alt("Audio"), py::alt("Video"), py::alt("List"));
  return c;
}

// A tool call with its arguments, its result and its timing; `result` is read through
// ToolResult::extract.
struct ToolEvent {
  BaseEvent base;
  std::string call_type;
  std::string id;
  std::string function;
  json::JsonMap arguments;
  std::optional<ToolCallContent> view;
  ToolResult result;
  // Both values are signed 64-bit integers read from one Python pair.
  std::optional<std::pair<std::int64_t, std::int64_t>> truncated;
  std::optional<ToolCallError> error;
  std::optional<py::EpochMillis> completed;
  std::optional<double> working_time;
  std::optional<std::string> agent;
  std::optional<bool> failed;
  std::optional<std::string> message_id;
};
// Built once on first use; call_type takes the Python attribute `type`, and every other field
// keeps its own name.
inline const auto& py_record(ToolEvent*) {
  static const auto r = py::plain_record(
      "ToolEvent", py::self_field("base", &ToolEvent::base), py::field("call_type", "type", &ToolEvent::call_type),
      py::field("id", &ToolEvent::id), py::field("function", &ToolEvent::function),
      py::field("arguments", &ToolEvent::arguments), py::field("view", &ToolEvent::view),
      py::field("result", &ToolEvent::result), py::field("truncated", &ToolEvent::truncated),
      py::field("error", &ToolEvent::error), py::field("completed", &ToolEvent::completed),
      py::field("working_time", &ToolEvent::working_time), py::field("agent", &ToolEvent::agent),
      py::field("failed", &ToolEvent::failed), py::field("message_id", &ToolEvent::message_id));
  return r;
}

}  // namespace vesk::inspect::event
