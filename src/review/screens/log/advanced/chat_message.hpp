// A chat message in full: its attributes, its tool calls and its content parts.
#pragma once

#include <memory>
#include <string>

#include "inspect/model/chat_message.hpp"
#include "py/convert.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::chat_message {

// The message's id, source and metadata, the attributes of its role (user: tool_call_id;
// assistant: model; tool: tool_call_id and function); for an assistant message whose tool
// calls are present (also an empty list) the heading "Tool calls" and one attribute view per
// call; then, when the content is not empty, the content view a blank line below.
std::unique_ptr<tui::views::page_layout::PageLayout> chat_message_view(const inspect::model::ChatMessage& message,
                                                                       const py::Map<std::string>& attachments);

// A text content, resolved through the attachments, as one text block; a list content as one
// part per content part (its kind's dim heading and body), a blank line between parts. Only
// texts are resolved: image, audio, video and document references are shown as stored.
std::unique_ptr<tui::views::page_layout::PageLayout> chat_message_content_view(
    const inspect::model::ChatMessageContent& content, const py::Map<std::string>& attachments);

// The one-line debug text of a tool call's view:
// ToolCallContent { title: Some("t"), format: "markdown", content: "x" }.
std::string tool_call_view_text(const inspect::model::ToolCallContent& view);

}  // namespace vesk::review::screens::log::advanced::chat_message
