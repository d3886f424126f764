// A chat message on the sample page: its attributes, its tool calls and its content; and the
// content alone, which the input and output sections show too.
#pragma once

#include <memory>

#include "inspect/model/chat_message.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::simplified::chat_message {

using tui::views::page_layout::PageLayout;

// "Empty" (dim, italic): what the input, output and transcript show when they have nothing.
std::unique_ptr<tuifw::TextView> empty_view();

// A text as one wrapped plain text; a list of parts as one wrapped plain text per part (its
// text form, see inspect::model::content_text) with one blank row between parts; an empty list
// gives an empty layout.
std::unique_ptr<PageLayout> chat_message_content_view(const inspect::model::ChatMessageContent& content);

// The attribute lines that the message has (source, metadata; an assistant's model; a tool
// message's tool_call_id and function), then an assistant's tool calls under "Tool calls" (also
// for an empty list), then the content unless it is empty. The role is the caller's title.
std::unique_ptr<PageLayout> chat_message_view(const inspect::model::ChatMessage& message);

}  // namespace vesk::review::screens::log::simplified::chat_message
