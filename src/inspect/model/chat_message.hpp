// Chat messages (system, user, assistant, tool) and the tool calls of assistant messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "inspect/model/content.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::model {

// The content of a message: one text, or a list of content parts.
struct ChatMessageContent : std::variant<std::string, std::vector<Content>> {
  using variant::variant;
  static Result<ChatMessageContent> extract(PyObject* o);
};
inline const auto& py_choice(ChatMessageContent*) {
  static const auto c =
      py::untagged<ChatMessageContent>("ChatMessageContent", py::alt("String"), py::alt("ContentList"));
  return c;
}

// The fields every message has.
struct ChatMessageBase {
  std::optional<std::string> id;
  ChatMessageContent content;
  std::optional<std::string> source;
  std::optional<py::Map<py::Any>> metadata;
};
inline const auto& py_record(ChatMessageBase*) {
  static const auto r =
      py::record("ChatMessageBase", py::field("id", &ChatMessageBase::id),
                 py::field("content", &ChatMessageBase::content), py::field("source", &ChatMessageBase::source),
                 py::field("metadata", &ChatMessageBase::metadata));
  return r;
}

// How a tool call asks to be viewed.
struct ToolCallContent {
  std::optional<std::string> title;
  std::string format;
  std::string content;
};
inline const auto& py_record(ToolCallContent*) {
  static const auto r = py::record("ToolCallContent", py::field("title", &ToolCallContent::title),
                                   py::field("format", &ToolCallContent::format),
                                   py::field("content", &ToolCallContent::content));
  return r;
}

// One call of a tool requested by the model.
struct ToolCall {
  std::string id;
  std::string function;
  py::Map<py::Any> arguments;
  std::optional<std::string> parse_error;
  std::optional<ToolCallContent> view;
  std::string call_type;
};
inline const auto& py_record(ToolCall*) {
  static const auto r =
      py::record("ToolCall", py::field("id", &ToolCall::id), py::field("function", &ToolCall::function),
                 py::field("arguments", &ToolCall::arguments), py::field("parse_error", &ToolCall::parse_error),
                 py::field("view", &ToolCall::view), py::field("call_type", "type", &ToolCall::call_type));
  return r;
}

// The error of a tool message.
struct ToolCallError {
  std::string error_type;
  std::string message;
};
inline const auto& py_record(ToolCallError*) {
  static const auto r = py::record("ToolCallError", py::field("error_type", "type", &ToolCallError::error_type),
                                   py::field("message", &ToolCallError::message));
  return r;
}

// The message-level fields are read one after another with their errors passed on unchanged.
struct ChatMessageUser {
  ChatMessageBase base;
  std::optional<std::vector<std::string>> tool_call_id;
};
inline const auto& py_record(ChatMessageUser*) {
  static const auto r = py::plain_record("ChatMessageUser", py::self_field("base", &ChatMessageUser::base),
                                         py::field("tool_call_id", &ChatMessageUser::tool_call_id));
  return r;
}

struct ChatMessageAssistant {
  ChatMessageBase base;
  std::optional<std::vector<ToolCall>> tool_calls;
  std::optional<std::string> model;
};
inline const auto& py_record(ChatMessageAssistant*) {
  static const auto r = py::plain_record(
      "ChatMessageAssistant", py::self_field("base", &ChatMessageAssistant::base),
      py::field("tool_calls", &ChatMessageAssistant::tool_calls), py::field("model", &ChatMessageAssistant::model));
  return r;
}

struct ChatMessageTool {
  ChatMessageBase base;
  std::optional<std::string> tool_call_id;
  std::optional<std::string> function;
  std::optional<ToolCallError> error;
};
inline const auto& py_record(ChatMessageTool*) {
  static const auto r = py::plain_record(
      "ChatMessageTool", py::self_field("base", &ChatMessageTool::base),
      py::field("tool_call_id", &ChatMessageTool::tool_call_id), py::field("function", &ChatMessageTool::function),
      py::field("error", &ChatMessageTool::error));
  return r;
}

// One chat message, selected by the word of its `role`: System, User, Assistant, Tool.
struct ChatMessage : std::variant<ChatMessageBase, ChatMessageUser, ChatMessageAssistant, ChatMessageTool> {
  using variant::variant;

  // The fields every message has, whatever its role.
  const ChatMessageBase& base() const;
  // "system", "user", "assistant" or "tool".
  std::string_view role() const;
};
inline const auto& py_choice(ChatMessage*) {
  static const auto c = py::tagged<ChatMessage>("ChatMessage", "role", "unknown chat message role",
                                                py::kind("system", "System"), py::kind("user", "User"),
                                                py::kind("assistant", "Assistant"), py::kind("tool", "Tool"));
  return c;
}

}  // namespace vesk::inspect::model
