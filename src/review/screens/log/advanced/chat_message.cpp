#include "review/screens/log/advanced/chat_message.hpp"

#include <fmt/ranges.h>

#include <vector>

#include "debug/debug.hpp"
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

std::optional<std::string> joined(const std::optional<std::vector<std::string>>& texts) {
  if (!texts) return std::nullopt;
  return fmt::to_string(fmt::join(*texts, ", "));
}

// The lines a role adds after the shared ones.
void add_role_lines(Lines&, const ChatMessageBase&) {}
void add_role_lines(Lines& lines, const ChatMessageUser& m) {
  lines.push_back(attr_option("tool_call_id", joined(m.tool_call_id)));
}
void add_role_lines(Lines& lines, const ChatMessageAssistant& m) { lines.push_back(attr_option("model", m.model)); }
void add_role_lines(Lines& lines, const ChatMessageTool& m) {
  lines.push_back(attr_option("tool_call_id", m.tool_call_id));
  lines.push_back(attr_option("function", m.function));
}

tuifw::BoxedView tool_call_view(const inspect::model::ToolCall& call) {
  std::optional<std::string> view;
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
  if (!assistant || !assistant->tool_calls) return;
  page.add_child(util::section_label("Tool calls"));
  const auto& calls = *assistant->tool_calls;
  for (std::size_t i = 0; i < calls.size(); ++i)
    page.add_child(PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0, tool_call_view(calls[i])));
}

bool is_empty(const inspect::model::ChatMessageContent& content) {
  if (const auto* text = std::get_if<std::string>(&content)) return text->empty();
  return std::get<std::vector<inspect::model::Content>>(content).empty();
}

// ---- content parts: one heading and one body per kind -----------------------------------

std::string_view heading(const inspect::model::ContentText&) { return "Text"; }
std::string_view heading(const inspect::model::ContentReasoning&) { return "Reasoning"; }
std::string_view heading(const inspect::model::ContentImage&) { return "Image"; }
std::string_view heading(const inspect::model::ContentAudio&) { return "Audio"; }
std::string_view heading(const inspect::model::ContentVideo&) { return "Video"; }
std::string_view heading(const inspect::model::ContentData&) { return "Data"; }
std::string_view heading(const inspect::model::ContentToolUse&) { return "Tool use"; }
std::string_view heading(const inspect::model::ContentDocument&) { return "Document"; }

tuifw::BoxedView part_body(const inspect::model::ContentText& p, const py::Map<std::string>& attachments) {
  return util::text_block(util::resolve_attachment(p.text, attachments));
}
tuifw::BoxedView part_body(const inspect::model::ContentReasoning& p, const py::Map<std::string>&) {
  return common::into_attrs_view(Lines{attr_option("reasoning", p.reasoning), attr_option("summary", p.summary),
                                       attr_option("signature", p.signature),
                                       attr_option("redacted", p.redacted)});
}
tuifw::BoxedView part_body(const inspect::model::ContentImage& p, const py::Map<std::string>&) {
  return common::into_attrs_view(Lines{attr_option("image", p.image), attr_option("detail", p.detail)});
}
tuifw::BoxedView part_body(const inspect::model::ContentAudio& p, const py::Map<std::string>&) {
  return common::into_attrs_view(Lines{attr_option("audio", p.audio), attr_option("format", p.format)});
}
tuifw::BoxedView part_body(const inspect::model::ContentVideo& p, const py::Map<std::string>&) {
  return common::into_attrs_view(Lines{attr_option("video", p.video), attr_option("format", p.format)});
}
tuifw::BoxedView part_body(const inspect::model::ContentData& p, const py::Map<std::string>& attachments) {
  return json::json_map_view(p.data, attachments);
}
tuifw::BoxedView part_body(const inspect::model::ContentToolUse& p, const py::Map<std::string>&) {
  return common::into_attrs_view(Lines{
      attr_option("tool_type", p.tool_type), attr_option("id", p.id), attr_option("name", p.name),
      attr_option("context", p.context), attr_option("arguments", p.arguments),
      attr_option("result", p.result), attr_option("error", p.error)});
}
tuifw::BoxedView part_body(const inspect::model::ContentDocument& p, const py::Map<std::string>&) {
  return common::into_attrs_view(Lines{attr_option("document", p.document),
                                       attr_option("filename", p.filename),
                                       attr_option("mime_type", p.mime_type)});
}

std::unique_ptr<PageLayout> part_page(const inspect::model::Content& part, const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  std::visit(
      [&](const auto& p) {
        page->add_child(util::dim_heading(heading(p)));
        page->add_child(part_body(p, attachments));
      },
      part);
  return page;
}

void add_content(PageLayout& page, const std::string& content, const py::Map<std::string>& attachments) {
  page.add_child(util::text_block(util::resolve_attachment(content, attachments)));
}

void add_content(PageLayout& page, const std::vector<inspect::model::Content>& parts,
                 const py::Map<std::string>& attachments) {
  for (std::size_t i = 0; i < parts.size(); ++i)
    page.add_child(PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0, part_page(parts[i], attachments)));
}

}  // namespace

std::string tool_call_view_text(const inspect::model::ToolCallContent& view) { return debug::compact(view); }

std::unique_ptr<PageLayout> chat_message_view(const inspect::model::ChatMessage& message,
                                              const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  const ChatMessageBase& base = message.base();
  Lines lines{attr_option("id", base.id), attr_option("source", base.source),
              nested_attrs_option("metadata", base.metadata)};
  std::visit([&](const auto& m) { add_role_lines(lines, m); }, message);
  page->add_child(common::into_attrs_view(std::move(lines)));
  add_tool_calls(*page, message);
  if (!is_empty(base.content))
    page->add_child(PaddedView::lrtb(0, 0, 1, 0, chat_message_content_view(base.content, attachments)));
  return page;
}

std::unique_ptr<PageLayout> chat_message_content_view(const inspect::model::ChatMessageContent& content,
                                                      const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  std::visit([&](const auto& form) { add_content(*page, form, attachments); }, content);
  return page;
}

}  // namespace vesk::review::screens::log::advanced::chat_message
