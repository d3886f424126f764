/*
 * Turns a chat message into a page of views. chat_message_view lists the shared attributes, lets
 * std::visit pick the add_role_lines overload for the message's role, and then adds the
 * assistant's tool calls and the content. chat_message_content_view dispatches on whether the
 * content is a plain string or a list of parts. Each part goes through another visit that picks a
 * part_body overload by its kind. Texts are resolved through the attachments, data parts go to the
 * JSON view, and the remaining kinds are shown as their raw fields.
 */
#include "review/screens/log/advanced/chat_message.hpp"

#include <fmt/ranges.h>

#include <vector>

#include "debug/debug.hpp"
#include "inspect/model/content_text.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/json.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::chat_message {
namespace {

using common::attr_option;
using common::nested_attrs_option;
using inspect::model::ChatMessageAssistant;
using inspect::model::ChatMessageBase;
using inspect::model::ChatMessageTool;
using inspect::model::ChatMessageUser;
using tui::views::page_layout::PageLayout;
using tuifw::PaddedView;
using tuifw::StyledString;
using Lines = std::vector<StyledString>;

// An absent list stays absent; ["a", "b"] becomes "a, b".
std::optional<std::string> joined(const std::optional<std::vector<std::string>>& texts) {
  if (!texts) return std::nullopt;
  return fmt::to_string(fmt::join(*texts, ", "));
}

// The lines a role adds after the shared ones.
void add_role_lines(Lines&, const ChatMessageBase&) {}
void add_role_lines(Lines& lines, const ChatMessageUser& m) {
  // A user message's tool_call_id is a list, so it is joined into one value.
  lines.push_back(attr_option("tool_call_id", joined(m.tool_call_id)));
}
void add_role_lines(Lines& lines, const ChatMessageAssistant& m) { lines.push_back(attr_option("model", m.model)); }
void add_role_lines(Lines& lines, const ChatMessageTool& m) {
  lines.push_back(attr_option("tool_call_id", m.tool_call_id));
  lines.push_back(attr_option("function", m.function));
}

tuifw::BoxedView tool_call_view(const inspect::model::ToolCall& call) {
  std::optional<std::string> view;
  // The view text is only built when the call has a view.
  if (call.view) view = tool_call_view_text(*call.view);
  return common::into_attrs_view(Lines{
      attr_option("id", call.id),
      attr_option("function", call.function),
      nested_attrs_option("arguments", call.arguments),
      attr_option("parse_error", call.parse_error),
      attr_option("view", view),
      attr_option("call_type", call.call_type),
  });
}

void add_tool_calls(PageLayout& page, const inspect::model::ChatMessage& message) {
  const auto* assistant = std::get_if<ChatMessageAssistant>(&message);
  // Only assistant messages carry tool calls; a present but empty list still adds the heading,
  // with no calls under it.
  if (!assistant || !assistant->tool_calls) return;
  page.add_child(util::section_label("Tool calls"));
  const auto& calls = *assistant->tool_calls;
  // Every call after the first gets one blank row above it.
  for (std::size_t i = 0; i < calls.size(); ++i)
    page.add_child(PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0, tool_call_view(calls[i])));
}

bool is_empty(const inspect::model::ChatMessageContent& content) {
  // Content is either a string or a list of parts; it is empty when the string has no characters
  // or the list has no parts.
  if (const auto* text = std::get_if<std::string>(&content)) return text->empty();
  return std::get<std::vector<inspect::model::Content>>(content).empty();
}

// ---- content parts: the kind's heading above one body per kind ---------------------------

using inspect::model::Content;

// The part's fields as attribute lines.
tuifw::BoxedView fields_view(const Content& part) {
  Lines lines;
  for (auto& field : inspect::model::content_fields(part))
    lines.push_back(attr_option(field.name, std::move(field.value)));
  return common::into_attrs_view(std::move(lines));
}

tuifw::BoxedView part_body(const inspect::model::ContentText& p, const Content&, const util::Attachments& attachments) {
  // Text parts are the only ones passed through resolve_attachment; data parts go to the JSON map
  // view together with the attachments.
  return util::text_block(util::resolve_attachment(p.text, attachments));
}
tuifw::BoxedView part_body(const inspect::model::ContentData& p, const Content&, const util::Attachments& attachments) {
  return json::json_map_view(p.data, attachments);
}
// Only texts are resolved: the references of the other kinds are shown as stored.
tuifw::BoxedView part_body(const inspect::model::ContentReasoning&, const Content& part, const util::Attachments&) {
  // Reasoning, image, audio, video, tool-use and document parts all show their fields as attribute
  // lines.
  return fields_view(part);
}
tuifw::BoxedView part_body(const inspect::model::ContentImage&, const Content& part, const util::Attachments&) {
  return fields_view(part);
}
tuifw::BoxedView part_body(const inspect::model::ContentAudio&, const Content& part, const util::Attachments&) {
  return fields_view(part);
}
tuifw::BoxedView part_body(const inspect::model::ContentVideo&, const Content& part, const util::Attachments&) {
  return fields_view(part);
}
tuifw::BoxedView part_body(const inspect::model::ContentToolUse&, const Content& part, const util::Attachments&) {
  return fields_view(part);
}
tuifw::BoxedView part_body(const inspect::model::ContentDocument&, const Content& part, const util::Attachments&) {
  return fields_view(part);
}

std::unique_ptr<PageLayout> part_page(const inspect::model::Content& part, const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(util::dim_heading(inspect::model::kind_heading(part)));
  // The visit hands over both the unpacked part and the whole variant, because fields_view takes
  // the variant.
  page->add_child(std::visit([&](const auto& p) { return part_body(p, part, attachments); }, part));
  return page;
}

void add_content(PageLayout& page, const std::string& content, const py::Map<std::string>& attachments) {
  // A plain string content becomes one resolved text block.
  page.add_child(util::text_block(util::resolve_attachment(content, attachments)));
}

void add_content(PageLayout& page, const std::vector<inspect::model::Content>& parts,
                 const py::Map<std::string>& attachments) {
  // Every part after the first gets one blank row above it.
  for (std::size_t i = 0; i < parts.size(); ++i)
    page.add_child(PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0, part_page(parts[i], attachments)));
}

}  // namespace

// The call's view is shown in its compact debug text form.
std::string tool_call_view_text(const inspect::model::ToolCallContent& view) { return debug::compact(view); }

std::unique_ptr<PageLayout> chat_message_view(const inspect::model::ChatMessage& message,
                                              const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  const ChatMessageBase& base = message.base();
  // Every role shares id, source and metadata; metadata is shown as nested attributes.
  Lines lines{attr_option("id", base.id), attr_option("source", base.source),
              nested_attrs_option("metadata", base.metadata)};
  std::visit([&](const auto& m) { add_role_lines(lines, m); }, message);
  page->add_child(common::into_attrs_view(std::move(lines)));
  add_tool_calls(*page, message);
  // Empty content adds nothing, not even the blank row the padding would put above it.
  if (!is_empty(base.content))
    page->add_child(PaddedView::lrtb(0, 0, 1, 0, chat_message_content_view(base.content, attachments)));
  return page;
}

std::unique_ptr<PageLayout> chat_message_content_view(const inspect::model::ChatMessageContent& content,
                                                      const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  // The visit picks the add_content overload for a string or for a list of parts.
  std::visit([&](const auto& form) { add_content(*page, form, attachments); }, content);
  return page;
}

}  // namespace vesk::review::screens::log::advanced::chat_message
