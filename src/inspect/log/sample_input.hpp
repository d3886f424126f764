// What identifies and feeds one sample: its input, its target and its ID.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "inspect/model/chat_message.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"

namespace vesk::inspect::log {

// What the model was given: one text, or a list of chat messages.
struct SampleInput : std::variant<std::string, std::vector<model::ChatMessage>> {
  using variant::variant;
};
inline const auto& py_choice(SampleInput*) {
  static const auto c = py::untagged<SampleInput>("SampleInput", py::alt("String"), py::alt("ChatMessageList"));
  return c;
}

// The expected answer: one text, or a list of texts.
struct Target : std::variant<std::string, std::vector<std::string>> {
  using variant::variant;
};
inline const auto& py_choice(Target*) {
  static const auto c = py::untagged<Target>("Target", py::alt("String"), py::alt("List"));
  return c;
}

// A sample's ID: a signed 32-bit integer, or a text.
struct SampleId : std::variant<std::int32_t, std::string> {
  using variant::variant;
};
inline const auto& py_choice(SampleId*) {
  static const auto c = py::untagged<SampleId>("SampleId", py::alt("Int"), py::alt("Str"));
  return c;
}

// The text form of an ID: the integer in decimal or the text itself.
std::string text(const SampleId& id);

}  // namespace vesk::inspect::log
