// The bodies of the event kinds, one overload per kind, and the pieces they share. Internal to
// the event views: `event_view` visits the kinds exhaustively, so a kind without an overload
// here fails to compile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "debug/debug.hpp"
#include "review/screens/log/advanced/event.hpp"
#include "review/screens/log/advanced/section.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::event::kinds {

using tui::views::page_layout::PageLayout;

// What every body is built with, for the time of one `event_view` call: the event and the
// attachments are the ones it was given, which outlive the views (see util::Ref).
struct Context {
  const Attachments& attachments;
  std::int32_t utc_offset;
  Keep keep;  // of the event and the attachments, for the parts made when first opened
};

using section::section;

// A page of the views, in order.
template <class... V>
std::unique_ptr<PageLayout> page(std::unique_ptr<V>... views) {
  auto p = std::make_unique<PageLayout>();
  p->reserve(sizeof...(V));
  (p->add_child(std::move(views)), ...);
  return p;
}

// The payload's debug text alone in a text block: its base fields show inside it.
template <class Payload>
std::unique_ptr<PageLayout> debug_text_body(const Payload& e) {
  return page(util::text_block(debug::pretty(e)));
}

// Kinds whose body is the debug text of their payload, in one text block.
std::unique_ptr<PageLayout> body(const inspect::event::SampleLimitEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::StoreEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::ApprovalEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::InputEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::LoggerEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::InfoEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::StepEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::SubtaskEvent& e, const Context& c);
// Span begins and ends: their base attributes.
std::unique_ptr<PageLayout> body(const inspect::event::SpanBeginEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::SpanEndEvent& e, const Context& c);
// Kinds with bodies of their own.
std::unique_ptr<PageLayout> body(const inspect::event::SandboxEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::ScoreEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::ErrorEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::StateEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::SampleInitEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::ModelEvent& e, const Context& c);
std::unique_ptr<PageLayout> body(const inspect::event::ToolEvent& e, const Context& c);

}  // namespace vesk::review::screens::log::advanced::event::kinds
