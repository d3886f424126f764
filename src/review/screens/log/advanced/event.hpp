// The body of one transcript event's section, by the event's kind, and the attribute view of the
// fields every event shares.
//
// Times are shown as RFC 3339 text at one UTC offset: the machine's local offset when the view
// is built, the same for every time of one view whatever its date. The forms taking `utc_offset`
// (seconds east of UTC) let a whole transcript share the offset taken once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "inspect/event/event.hpp"
#include "py/value.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::event {

using util::Attachments;
using util::Keep;

// The time as RFC 3339 text at the offset: "2024-05-01T14:00:03.250+02:00".
std::string timestamp_text(const py::EpochMillis& time, std::int32_t utc_offset);

// The attribute view of the shared fields: event_name, uuid, span_id, timestamp,
// working_start, pending and the metadata block.
std::unique_ptr<tuifw::TextView> base_event_view(const inspect::event::BaseEvent& base, std::int32_t utc_offset);
std::unique_ptr<tuifw::TextView> base_event_view(const inspect::event::BaseEvent& base);

// The body of the event's section. Span begins and ends (which the walk of a well-formed
// transcript never yields as events) show their base attributes. A model event's Input section
// makes its messages' views when first opened; `keep` keeps the event and the attachments alive
// for it.
std::unique_ptr<tui::views::page_layout::PageLayout> event_view(util::Ref<inspect::event::Event> event,
                                                                util::Ref<Attachments> attachments,
                                                                std::int32_t utc_offset, Keep keep);
// At the local offset now; the caller keeps the event and the attachments alive.
std::unique_ptr<tui::views::page_layout::PageLayout> event_view(util::Ref<inspect::event::Event> event,
                                                                util::Ref<Attachments> attachments);

}  // namespace vesk::review::screens::log::advanced::event
