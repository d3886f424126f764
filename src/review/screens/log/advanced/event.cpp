// The shared fields, the dispatch over the kinds, and the kinds whose bodies are a debug text or
// a few attributes with labelled texts: the debug-text kinds, spans and sandbox.
#include "review/screens/log/advanced/event.hpp"

#include <variant>

#include "debug/debug.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/event/kinds.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "rfc3339/rfc3339.hpp"

namespace vesk::review::screens::log::advanced::event {

using common::attr_option;
using common::into_attrs_view;
using common::nested_attrs_option;
using kinds::Context;
using tui::views::page_layout::PageLayout;

// The offset is applied as given; it is not looked up for the time's own date.
std::string timestamp_text(const py::EpochMillis& time, std::int32_t utc_offset) {
  return rfc3339::format_with_offset(time.timestamp(), utc_offset);
}

// The lines keep this fixed order for every event kind that shows base attributes.
std::unique_ptr<tuifw::TextView> base_event_view(const inspect::event::BaseEvent& base, std::int32_t utc_offset) {
  return into_attrs_view({
      attr_option("event_name", base.event_name),
      attr_option("uuid", base.uuid),
      attr_option("span_id", base.span_id),
      attr_option("timestamp", timestamp_text(base.timestamp, utc_offset)),
      attr_option("working_start", base.working_start),
      attr_option("pending", base.pending),
      nested_attrs_option("metadata", base.metadata),
  });
}

// Reads the local offset at each call, so two views built at different moments can show different
// offsets if the offset changes between them.
std::unique_ptr<tuifw::TextView> base_event_view(const inspect::event::BaseEvent& base) {
  return base_event_view(base, rfc3339::local_offset_now());
}

std::unique_ptr<PageLayout> event_view(util::Ref<inspect::event::Event> event, util::Ref<Attachments> attachments,
                                       std::int32_t utc_offset, Keep keep) {
  // Context only refers to the attachments, so it must not outlive this call. keep is moved in so
  // that parts built later can hold it.
  const Context context{*attachments, utc_offset, std::move(keep)};
  // The cast exposes the event's underlying variant to std::visit, which calls the kinds::body
  // overload for the alternative it holds.
  return std::visit([&](const auto& e) { return kinds::body(e, context); },
                    static_cast<const inspect::event::Event::variant&>(*event));
}

std::unique_ptr<PageLayout> event_view(util::Ref<inspect::event::Event> event, util::Ref<Attachments> attachments) {
  return event_view(event, attachments, rfc3339::local_offset_now(), nullptr);
}

namespace kinds {

namespace {

// The base attributes alone.
std::unique_ptr<PageLayout> base_only_body(const inspect::event::BaseEvent& base, const Context& c) {
  // page wraps the single view so that this body, like every other body, returns a PageLayout.
  return page(base_event_view(base, c.utc_offset));
}

}  // namespace

// These eight kinds ignore the context. Their base fields, timestamp included, appear inside the
// debug text, not at the context's offset.
std::unique_ptr<PageLayout> body(const inspect::event::SampleLimitEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::StoreEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::ApprovalEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::InputEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::LoggerEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::InfoEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::StepEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::SubtaskEvent& e, const Context&) { return debug_text_body(e); }

// Both span kinds show only their base attributes, at the context's offset.
std::unique_ptr<PageLayout> body(const inspect::event::SpanBeginEvent& e, const Context& c) {
  return base_only_body(e.base, c);
}
std::unique_ptr<PageLayout> body(const inspect::event::SpanEndEvent& e, const Context& c) {
  return base_only_body(e.base, c);
}

std::unique_ptr<PageLayout> body(const inspect::event::SandboxEvent& e, const Context& c) {
  auto p = page(base_event_view(e.base, c.utc_offset),
                into_attrs_view({
                    attr_option("action", e.action),
                    attr_option("file", e.file),
                    nested_attrs_option("options", e.options),
                    attr_option("result", e.result),
                }));
  // The pointers into e avoid copying the three optional texts, and the table fixes the order
  // Command, Input, Output.
  const std::pair<const char*, const std::optional<std::string>*> texts[] = {
      {"Command", &e.cmd}, {"Input", &e.input}, {"Output", &e.output}};
  for (const auto& [label, text] : texts) {
    // An absent text gets neither label nor block; a present but empty text still gets both.
    if (!*text) continue;
    p->add_child(util::section_label(label));
    p->add_child(util::text_block(**text));
  }
  // The result is a page whose single child is p.
  return page(std::move(p));
}

}  // namespace kinds

}  // namespace vesk::review::screens::log::advanced::event
