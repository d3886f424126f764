// A sample's transcript as a tree of collapsed sections: one per span, titled with the span's
// name and holding the span's own transcript, and one per other event, titled with its kind word
// and holding the event's body. The tree of sections is built at once; an event's body is made
// when its section is first opened, and owns copies of all it shows.
#pragma once

#include <cstddef>
#include <memory>

#include "inspect/event/tree.hpp"
#include "review/screens/log/advanced/event.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::sample {

// Spans nest at most this deep: the events of a span at this depth are shown as they stand, in
// order, the begins and ends of the spans inside it among them (as their base attributes).
inline constexpr std::size_t kMaxSpanDepth = 16;

// One section per node of the walk, in its order; "None" (dim, italic) when it yields none.
// Every time in the tree is shown at the local UTC offset taken once, when this is called.
// `keep` keeps the walk's events and the attachments alive for the bodies made later.
std::unique_ptr<tui::views::page_layout::PageLayout> events_view(inspect::event::NodeIter nodes,
                                                                 util::Ref<event::Attachments> attachments,
                                                                 event::Keep keep);

}  // namespace vesk::review::screens::log::advanced::sample
