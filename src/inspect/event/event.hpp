// One transcript event, chosen by the word of its `event` attribute, and the payload records of
// every kind but model and tool calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "inspect/dataset/sample.hpp"
#include "inspect/error/eval_error.hpp"
#include "inspect/event/base.hpp"
#include "inspect/event/model_event.hpp"
#include "inspect/event/tool_event.hpp"
#include "inspect/json/json.hpp"
#include "inspect/log/sample_input.hpp"
#include "inspect/scorer/score.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"

namespace vesk::inspect::event {

// The kinds that carry nothing but the base fields.
#define VESK_BASE_ONLY_EVENT(Name)                                                           \
  struct Name {                                                                              \
    BaseEvent base;                                                                          \
  };                                                                                         \
  inline const auto& py_record(Name*) {                                                      \
    static const auto r = py::plain_record(#Name, py::self_field("base", &Name::base));      \
    return r;                                                                                \
  }

VESK_BASE_ONLY_EVENT(SampleLimitEvent)
VESK_BASE_ONLY_EVENT(ApprovalEvent)
VESK_BASE_ONLY_EVENT(InputEvent)
VESK_BASE_ONLY_EVENT(LoggerEvent)
VESK_BASE_ONLY_EVENT(InfoEvent)
VESK_BASE_ONLY_EVENT(SpanEndEvent)
VESK_BASE_ONLY_EVENT(StepEvent)
VESK_BASE_ONLY_EVENT(SubtaskEvent)
#undef VESK_BASE_ONLY_EVENT

// The sample and its initial state, when the sample's run began.
struct SampleInitEvent {
  BaseEvent base;
  dataset::Sample sample;
  json::JsonValue state;
};
inline const auto& py_record(SampleInitEvent*) {
  static const auto r =
      py::plain_record("SampleInitEvent", py::self_field("base", &SampleInitEvent::base),
                       py::field("sample", &SampleInitEvent::sample), py::field("state", &SampleInitEvent::state));
  return r;
}

enum class SandboxAction { Exec, ReadFile, WriteFile };
inline const auto& py_vocabulary(SandboxAction*) {
  static constexpr auto v = py::vocabulary<SandboxAction>(
      py::Exc::TypeError, "unknown sandbox action type", py::word(SandboxAction::Exec, "exec", "Exec"),
      py::word(SandboxAction::ReadFile, "read_file", "ReadFile"),
      py::word(SandboxAction::WriteFile, "write_file", "WriteFile"));
  return v;
}
inline std::string_view text(SandboxAction a) { return py::word_of(a); }

// One operation in the sandbox.
struct SandboxEvent {
  BaseEvent base;
  SandboxAction action = SandboxAction::Exec;
  std::optional<std::string> cmd;
  std::optional<json::JsonMap> options;
  std::optional<std::string> file;
  std::optional<std::string> input;
  std::optional<std::uint16_t> result;
  std::optional<std::string> output;
};
inline const auto& py_record(SandboxEvent*) {
  static const auto r = py::plain_record(
      "SandboxEvent", py::self_field("base", &SandboxEvent::base), py::field("action", &SandboxEvent::action),
      py::field("cmd", &SandboxEvent::cmd), py::field("options", &SandboxEvent::options),
      py::field("file", &SandboxEvent::file), py::field("input", &SandboxEvent::input),
      py::field("result", &SandboxEvent::result), py::field("output", &SandboxEvent::output));
  return r;
}

// A change of the sample's state.
struct StateEvent {
  BaseEvent base;
  std::vector<json::JsonChange> changes;
};
inline const auto& py_record(StateEvent*) {
  static const auto r = py::plain_record("StateEvent", py::self_field("base", &StateEvent::base),
                                         py::field("changes", &StateEvent::changes));
  return r;
}

// A change of the sample's store: read as a state change, told apart only by its kind.
struct StoreEvent {
  BaseEvent base;
  std::vector<json::JsonChange> changes;
};
inline const auto& py_record(StoreEvent*) {
  static const auto r = py::plain_record("StoreEvent", py::self_field("base", &StoreEvent::base),
                                         py::field("changes", &StoreEvent::changes));
  return r;
}

// A score given to the sample.
struct ScoreEvent {
  BaseEvent base;
  scorer::Score score;
  std::optional<log::Target> target;
  bool intermediate = false;
};
inline const auto& py_record(ScoreEvent*) {
  static const auto r = py::plain_record("ScoreEvent", py::self_field("base", &ScoreEvent::base),
                                         py::field("score", &ScoreEvent::score),
                                         py::field("target", &ScoreEvent::target),
                                         py::field("intermediate", &ScoreEvent::intermediate));
  return r;
}

// An error raised while the sample ran.
struct ErrorEvent {
  BaseEvent base;
  error::EvalError error;
};
inline const auto& py_record(ErrorEvent*) {
  static const auto r = py::plain_record("ErrorEvent", py::self_field("base", &ErrorEvent::base),
                                         py::field("error", &ErrorEvent::error));
  return r;
}

// The beginning of a span; the events up to its span end belong to it.
struct SpanBeginEvent {
  BaseEvent base;
  std::string id;
  std::optional<std::string> parent_id;
  std::optional<std::string> type;
  std::string name;
};
inline const auto& py_record(SpanBeginEvent*) {
  static const auto r = py::plain_record(
      "SpanBeginEvent", py::self_field("base", &SpanBeginEvent::base), py::field("id", &SpanBeginEvent::id),
      py::field("parent_id", &SpanBeginEvent::parent_id), py::field("type", &SpanBeginEvent::type),
      py::field("name", &SpanBeginEvent::name));
  return r;
}

// One transcript event. Kinds in order: SampleInit, SampleLimit, Sandbox, State, Store, Model,
// Tool, Approval, Input, Score, Error, Logger, Info, SpanBegin, SpanEnd, Step, Subtask.
struct Event : std::variant<SampleInitEvent, SampleLimitEvent, SandboxEvent, StateEvent, StoreEvent, ModelEvent,
                            ToolEvent, ApprovalEvent, InputEvent, ScoreEvent, ErrorEvent, LoggerEvent, InfoEvent,
                            SpanBeginEvent, SpanEndEvent, StepEvent, SubtaskEvent> {
  using variant::variant;

  // The base fields of any kind.
  const BaseEvent& base() const {
    return std::visit([](const auto& e) -> const BaseEvent& { return e.base; }, static_cast<const variant&>(*this));
  }
};
inline const auto& py_choice(Event*) {
  static const auto c = py::tagged<Event>(
      "Event", "event", "unknown event type", py::kind("sample_init", "SampleInit"),
      py::kind("sample_limit", "SampleLimit"), py::kind("sandbox", "Sandbox"), py::kind("state", "State"),
      py::kind("store", "Store"), py::kind("model", "Model"), py::kind("tool", "Tool"),
      py::kind("approval", "Approval"), py::kind("input", "Input"), py::kind("score", "Score"),
      py::kind("error", "Error"), py::kind("logger", "Logger"), py::kind("info", "Info"),
      py::kind("span_begin", "SpanBegin"), py::kind("span_end", "SpanEnd"), py::kind("step", "Step"),
      py::kind("subtask", "Subtask"));
  return c;
}

}  // namespace vesk::inspect::event
