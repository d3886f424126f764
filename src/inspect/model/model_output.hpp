// What a model returned: the output, its choices, token usage and stop reasons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/model/chat_message.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::model {

// The six reasons a choice can stop; Unknown is an ordinary word in the vocabulary, not a fallback
// for unrecognised input.
enum class StopReason { Stop, MaxTokens, ModelLength, ToolCalls, ContentFilter, Unknown };
// Each entry pairs an enumerator with its Python word and its display name. A word outside the six
// fails with a TypeError carrying "unknown stop reason". The table is constexpr, so it is built at
// compile time.
inline const auto& py_vocabulary(StopReason*) {
  static constexpr auto v = py::vocabulary<StopReason>(
      py::Exc::TypeError, "unknown stop reason", py::word(StopReason::Stop, "stop", "Stop"),
      py::word(StopReason::MaxTokens, "max_tokens", "MaxTokens"),
      py::word(StopReason::ModelLength, "model_length", "ModelLength"),
      py::word(StopReason::ToolCalls, "tool_calls", "ToolCalls"),
      py::word(StopReason::ContentFilter, "content_filter", "ContentFilter"),
      py::word(StopReason::Unknown, "unknown", "Unknown"));
  return v;
}
// The reason's word.
inline std::string_view text(StopReason reason) { return py::word_of(reason); }

// The three totals default to zero and are required, while the cache and reasoning counts are
// optional, so an absent count stays apart from a count of zero.
struct ModelUsage {
  std::uint64_t input_tokens = 0;
  std::uint64_t output_tokens = 0;
  std::uint64_t total_tokens = 0;
  std::optional<std::uint64_t> input_tokens_cache_write;
  std::optional<std::uint64_t> input_tokens_cache_read;
  std::optional<std::uint64_t> reasoning_tokens;
};
inline const auto& py_record(ModelUsage*) {
  static const auto r = py::record("ModelUsage", py::field("input_tokens", &ModelUsage::input_tokens),
                                   py::field("output_tokens", &ModelUsage::output_tokens),
                                   py::field("total_tokens", &ModelUsage::total_tokens),
                                   py::field("input_tokens_cache_write", &ModelUsage::input_tokens_cache_write),
                                   py::field("input_tokens_cache_read", &ModelUsage::input_tokens_cache_read),
                                   py::field("reasoning_tokens", &ModelUsage::reasoning_tokens));
  return r;
}

// The message is read directly as an assistant message rather than through the role-tagged
// ChatMessage choice; stop_reason defaults to Stop.
struct ChatCompletionChoice {
  ChatMessageAssistant message;
  StopReason stop_reason = StopReason::Stop;
};
inline const auto& py_record(ChatCompletionChoice*) {
  static const auto r = py::record("ChatCompletionChoice", py::field("message", &ChatCompletionChoice::message),
                                   py::field("stop_reason", &ChatCompletionChoice::stop_reason));
  return r;
}

// model and completion are required texts and choices a list that may be empty; usage, time,
// metadata and error are optional.
struct ModelOutput {
  std::string model;
  std::vector<ChatCompletionChoice> choices;
  std::string completion;
  std::optional<ModelUsage> usage;
  std::optional<double> time;
  std::optional<py::Map<py::Any>> metadata;
  std::optional<std::string> error;
};
// The record lists every member of ModelOutput under its own name, so a Python object lacking
// model, choices or completion does not read.
inline const auto& py_record(ModelOutput*) {
  static const auto r = py::record(
      "ModelOutput", py::field("model", &ModelOutput::model), py::field("choices", &ModelOutput::choices),
      py::field("completion", &ModelOutput::completion), py::field("usage", &ModelOutput::usage),
      py::field("time", &ModelOutput::time), py::field("metadata", &ModelOutput::metadata),
      py::field("error", &ModelOutput::error));
  return r;
}

}  // namespace vesk::inspect::model
