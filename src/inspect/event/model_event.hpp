// A call of the model in a transcript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/event/base.hpp"
#include "inspect/json/json.hpp"
#include "inspect/model/chat_message.hpp"
#include "inspect/model/model_output.hpp"
#include "inspect/tool/tool.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/shared.hpp"
#include "py/value.hpp"

namespace vesk::inspect::event {

enum class CacheType { Read, Write };
inline const auto& py_vocabulary(CacheType*) {
  static constexpr auto v = py::vocabulary<CacheType>(py::Exc::TypeError, "unknown cache type",
                                                      py::word(CacheType::Read, "read", "Read"),
                                                      py::word(CacheType::Write, "write", "Write"));
  return v;
}
inline std::string_view text(CacheType c) { return py::word_of(c); }

enum class ToolChoice { Auto, Any, None };
inline const auto& py_vocabulary(ToolChoice*) {
  static constexpr auto v = py::vocabulary<ToolChoice>(
      py::Exc::TypeError, "unknown tool choice", py::word(ToolChoice::Auto, "auto", "Auto"),
      py::word(ToolChoice::Any, "any", "Any"), py::word(ToolChoice::None, "none", "None"));
  return v;
}
inline std::string_view text(ToolChoice c) { return py::word_of(c); }

// The raw request and response of a model call. The response's values stay Python objects. The
// request's maps and lists are shared with the other calls of a sample that reference them
// (json::JsonValue), as a current log's pooled request messages are.
struct ModelCall {
  json::JsonMap request;
  py::Map<py::Object> response;
  std::optional<double> time;
};
inline const auto& py_record(ModelCall*) {
  static const auto r = py::record("ModelCall", py::field("request", &ModelCall::request),
                                   py::field("response", &ModelCall::response), py::field("time", &ModelCall::time));
  return r;
}

// The messages of `input` are shared with the other events of a sample that reference them.
struct ModelEvent {
  BaseEvent base;
  std::string model;
  std::optional<std::string> role;
  std::vector<py::Shared<model::ChatMessage>> input;
  std::vector<tool::ToolInfo> tools;
  ToolChoice tool_choice = ToolChoice::Auto;
  model::ModelOutput output;
  std::optional<std::uint64_t> retries;
  std::optional<std::string> error;
  std::optional<CacheType> cache;
  std::optional<ModelCall> call;
  std::optional<py::EpochMillis> completed;
  std::optional<double> working_time;
};
inline const auto& py_record(ModelEvent*) {
  static const auto r = py::plain_record(
      "ModelEvent", py::self_field("base", &ModelEvent::base), py::field("model", &ModelEvent::model),
      py::field("role", &ModelEvent::role), py::field("input", &ModelEvent::input),
      py::field("tools", &ModelEvent::tools), py::field("tool_choice", &ModelEvent::tool_choice),
      py::field("output", &ModelEvent::output), py::field("retries", &ModelEvent::retries),
      py::field("error", &ModelEvent::error), py::field("cache", &ModelEvent::cache),
      py::field("call", &ModelEvent::call), py::field("completed", &ModelEvent::completed),
      py::field("working_time", &ModelEvent::working_time));
  return r;
}

}  // namespace vesk::inspect::event
