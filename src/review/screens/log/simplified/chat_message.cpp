/*
 * Builds the view of one chat message. An attribute block holds source, metadata and the role's
 * own lines, picked by overload on the message's variant. For an assistant message with tool
 * calls, a "Tool calls" heading follows with one attribute block per call. The message content
 * comes last as plain text, as a single string or as a list of parts, each handled by its own
 * content_page overload through std::visit. Each block after the first gets one blank row above
 * it, decided by whether the page is still empty.
 */
#include "review/screens/log/simplified/chat_message.hpp"

#include <string>
#include <vector>

#include "debug/debug.hpp"
#include "inspect/model/content_text.hpp"
#include "py/debug_text.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/theme.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::simplified::chat_message {

using tui::views::plain_text::PlainTextView;
using tuifw::PaddedView;
using tuifw::StyledString;

namespace {

namespace m = inspect::model;

std::unique_ptr<PageLayout> content_page(const std::string& text) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(std::make_unique<PlainTextView>(text, true));
  return page;
}

std::unique_ptr<PageLayout> content_page(const std::vector<m::Content>& parts) {
  auto page = std::make_unique<PageLayout>();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto text = std::make_unique<PlainTextView>(m::content_text(parts[i]), true);
    // Parts after the first get one blank row above; three parts give two gaps.
    page->add_child(PaddedView::lrtb(0, 0, i > 0 ? 1 : 0, 0, std::move(text)));
  }
  return page;
}

bool is_empty(const m::ChatMessageContent& content) {
  // Content counts as empty when its string or its part list is empty. The cast to the variant
  // base is what lets std::visit apply to ChatMessageContent.
  return std::visit([](const auto& c) { return c.empty(); }, static_cast<const m::ChatMessageContent::variant&>(content));
}

// The lines each role adds after source and metadata.
void role_lines(std::vector<StyledString>&, const m::ChatMessageBase&) {}
// User messages add no lines of their own.
void role_lines(std::vector<StyledString>&, const m::ChatMessageUser&) {}
// The model line appears only when the message names a model.
void role_lines(std::vector<StyledString>& lines, const m::ChatMessageAssistant& message) {
  if (message.model) lines.push_back(common::attr_option("model", message.model));
}
// Tool messages add the call ID and function name, each only when set.
void role_lines(std::vector<StyledString>& lines, const m::ChatMessageTool& message) {
  if (message.tool_call_id) lines.push_back(common::attr_option("tool_call_id", message.tool_call_id));
  if (message.function) lines.push_back(common::attr_option("function", message.function));
}

std::unique_ptr<tuifw::View> tool_call_view(const m::ToolCall& call) {
  std::optional<std::string> view;
  // The view is passed through debug::compact only when present; otherwise attr_option receives
  // nullopt.
  if (call.view) view = debug::compact(*call.view);
  std::vector<StyledString> lines{
      common::attr_option("id", call.id),
      common::attr_option("function", call.function),
      common::nested_attrs_option("arguments", call.arguments),
      common::attr_option("parse_error", call.parse_error),
      common::attr_option("view", view),
      common::attr_option("call_type", call.call_type),
  };
  return common::into_attrs_view(std::move(lines));
}


}  // namespace

// Placeholder shown by the transcript when a sample has no messages.
std::unique_ptr<tuifw::TextView> empty_view() {
  return std::make_unique<tuifw::TextView>(StyledString::styled("Empty", theme::placeholder()));
}

std::unique_ptr<PageLayout> chat_message_content_view(const m::ChatMessageContent& content) {
  return std::visit([](const auto& c) { return content_page(c); },
                    static_cast<const m::ChatMessageContent::variant&>(content));
}

std::unique_ptr<PageLayout> chat_message_view(const m::ChatMessage& message) {
  auto page = std::make_unique<PageLayout>();
  const auto& base = message.base();
  std::vector<StyledString> lines;
  if (base.source) lines.push_back(common::attr_option("source", base.source));
  if (base.metadata) lines.push_back(common::nested_attrs_option("metadata", base.metadata));
  // Overload resolution on each alternative's type picks its role_lines.
  std::visit([&](const auto& m) { role_lines(lines, m); }, static_cast<const m::ChatMessage::variant&>(message));
  // The attribute block is added only when at least one line was collected, so a message with no
  // attributes starts directly with its tool calls or content.
  if (!lines.empty()) page->add_child(common::into_attrs_view(std::move(lines)));

  // The heading appears for an assistant message whose tool_calls is set, even when that list is
  // empty.
  if (const auto* assistant = std::get_if<m::ChatMessageAssistant>(&message); assistant && assistant->tool_calls) {
    auto heading = std::make_unique<tuifw::TextView>(StyledString::styled("Tool calls", theme::label()));
    page->add_child(PaddedView::lrtb(0, 0, page->empty() ? 0 : 1, 0, std::move(heading)));
    const auto& calls = *assistant->tool_calls;
    for (std::size_t i = 0; i < calls.size(); ++i)
      page->add_child(PaddedView::lrtb(0, 0, i > 0 ? 1 : 0, 0, tool_call_view(calls[i])));
  }

  // Empty content adds nothing; otherwise the content is placed one row below any earlier block.
  if (!is_empty(base.content))
    page->add_child(PaddedView::lrtb(0, 0, page->empty() ? 0 : 1, 0, chat_message_content_view(base.content)));
  return page;
}

}  // namespace vesk::review::screens::log::simplified::chat_message
