// The bodies of model and tool calls.
#include <fmt/format.h>

#include "debug/debug.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/chat_message.hpp"
#include "review/screens/log/advanced/event/kinds.hpp"
#include "review/screens/log/advanced/output.hpp"
#include "review/screens/log/advanced/tool.hpp"
#include "review/screens/log/advanced/util.hpp"

namespace vesk::review::screens::log::advanced::event::kinds {

using common::attr_option;
using common::into_attrs_view;
using common::nested_attrs_option;

namespace {

// Keeps every time in one event's view at the context's offset; an absent time stays nullopt.
std::optional<std::string> time_text(const std::optional<py::EpochMillis>& time, const Context& c) {
  if (!time) return std::nullopt;
  return timestamp_text(*time, c.utc_offset);
}

using Messages = std::vector<py::Shared<inspect::model::ChatMessage>>;

// The input messages, one blank line between consecutive ones.
std::unique_ptr<PageLayout> messages_page(const Messages& input, const util::Attachments& attachments) {
  auto p = std::make_unique<PageLayout>();
  // Reserves one child per message before adding them.
  p->reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i)
    p->add_child(util::padded(0, 0, i ? 1 : 0, 0, chat_message::chat_message_view(*input[i], attachments)));
  return p;
}

// The Input section. A long agent run's model events each see the whole conversation so far, so
// their messages' views are made only when the section is opened: a transcript costs what its
// log holds, not what its events reference.
std::unique_ptr<section::Toggle> input_section(util::Ref<Messages> input, const Context& c) {
  // The lambda captures the Ref to the messages, a Ref to the attachments and keep, not the
  // Context itself. The Context refers to state that lives only during event_view. keep is
  // captured only to be held, so the event and the attachments stay alive until the section is
  // opened.
  return section("Input", {3, 0, 0, 1}, [input, attachments = util::Ref(c.attachments), keep = c.keep] {
    return messages_page(*input, *attachments);
  });
}

// One collapsed section per tool, titled with its name.
std::unique_ptr<PageLayout> tools_page(const std::vector<inspect::tool::ToolInfo>& tools) {
  auto p = std::make_unique<PageLayout>();
  // Each tool's view is built now, unlike the Input section's messages.
  for (const auto& t : tools) p->add_child(section(t.name, {3, 0, 0, 1}, tool::tool_info_view(t)));
  return p;
}

// A tool's result as text: texts and numbers as themselves, a text part as its text, media
// parts and lists as the debug text of the whole result.
struct ResultText {
  // A reference to the whole result, so the media and list cases can print all of it. A ResultText
  // must not outlive that result.
  const inspect::event::ToolResult& whole;
  std::string operator()(const std::string& s) const { return s; }
  std::string operator()(std::int64_t i) const { return common::text_form(i); }
  std::string operator()(double d) const { return common::text_form(d); }
  std::string operator()(const inspect::model::ContentText& t) const { return t.text; }
  // Media parts have no text of their own, so the whole result's debug text is shown instead.
  std::string operator()(const inspect::model::ContentImage&) const { return debug::pretty(whole); }
  std::string operator()(const inspect::model::ContentAudio&) const { return debug::pretty(whole); }
  std::string operator()(const inspect::model::ContentVideo&) const { return debug::pretty(whole); }
  // A list of items is not joined item by item; it falls back to the whole result's debug text
  // too.
  std::string operator()(const std::vector<inspect::event::ToolResultItem>&) const { return debug::pretty(whole); }
};

}  // namespace

std::unique_ptr<PageLayout> body(const inspect::event::ModelEvent& e, const Context& c) {
  // The page holds, in order, the base attributes, the call attributes, the Input section (with
  // one blank line above it), the Output section, and then Tools when there are any.
  auto p = page(base_event_view(e.base, c.utc_offset),
                into_attrs_view({
                    attr_option("model", e.model),
                    attr_option("role", e.role),
                    attr_option("retries", e.retries),
                    attr_option("error", e.error),
                    attr_option("completed", time_text(e.completed, c)),
                    attr_option("working_time", e.working_time),
                    attr_option("tool_choice", e.tool_choice),
                    attr_option("cache", e.cache),
                }),
                util::padded(0, 0, 1, 0, input_section(e.input, c)),
                section("Output", {3, 0, 0, 1}, output::output_view(e.output, c.attachments)));
  // An event with no tools gets no Tools section at all, while Input and Output always appear.
  if (!e.tools.empty()) p->add_child(section("Tools", {3, 0, 0, 0}, tools_page(e.tools)));
  return page(std::move(p));
}

std::unique_ptr<PageLayout> body(const inspect::event::ToolEvent& e, const Context& c) {
  std::optional<std::string> truncated;
  // The pair shows as "(first, second)": 1200 and 800 give "(1200, 800)". With no pair, the
  // optional stays empty.
  if (e.truncated) truncated = fmt::format("({}, {})", e.truncated->first, e.truncated->second);
  auto p = page(base_event_view(e.base, c.utc_offset),
                into_attrs_view({
                    attr_option("call_type", e.call_type),
                    attr_option("id", e.id),
                    attr_option("function", e.function),
                    nested_attrs_option("arguments", e.arguments),
                    attr_option("completed", time_text(e.completed, c)),
                    attr_option("working_time", e.working_time),
                    attr_option("agent", e.agent),
                    attr_option("failed", e.failed),
                    attr_option("message_id", e.message_id),
                    attr_option("truncated", truncated),
                }));
  // The View heading and its attributes appear only when the event has a view.
  if (e.view) {
    p->add_child(util::section_label("View"));
    p->add_child(into_attrs_view({
        attr_option("title", e.view->title),
        attr_option("format", e.view->format),
        attr_option("content", e.view->content),
    }));
  }
  // Result always shows, even when its text is empty.
  p->add_child(util::section_label("Result"));
  // The cast exposes the result's variant to std::visit. ResultText also gets the result itself,
  // so the fallback cases can print it whole.
  p->add_child(util::text_block(std::visit(ResultText{e.result}, static_cast<const inspect::event::ToolResult::variant&>(e.result))));
  // The Error heading and attributes appear only when the call recorded an error.
  if (e.error) {
    p->add_child(util::section_label("Error"));
    p->add_child(into_attrs_view({
        attr_option("error_type", e.error->error_type),
        attr_option("message", e.error->message),
    }));
  }
  return page(std::move(p));
}

}  // namespace vesk::review::screens::log::advanced::event::kinds
