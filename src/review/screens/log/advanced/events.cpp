#include "review/screens/log/advanced/events.hpp"

#include <string>

#include "review/screens/log/advanced/section.hpp"
#include "rfc3339/rfc3339.hpp"

namespace vesk::review::screens::log::advanced::sample {
namespace {

using tui::views::page_layout::PageLayout;

std::unique_ptr<PageLayout> walk(inspect::event::NodeIter nodes, const event::Attachments& attachments,
                                 std::int32_t utc_offset) {
  auto page = std::make_unique<PageLayout>();
  while (auto node = nodes.next()) {
    if (auto* span = node->span()) {
      auto inner = walk(std::move(span->events), attachments, utc_offset);
      page->add_child(section::section(std::string(span->name), {3, 0, 0, 0}, std::move(inner)));
    } else {
      const auto& e = *node->event();
      page->add_child(
          section::section(e.base().event_name, {3, 0, 0, 1}, event::event_view(e, attachments, utc_offset)));
    }
  }
  if (page->empty()) page->add_child(util::none_view());
  return page;
}

}  // namespace

std::unique_ptr<PageLayout> events_view(inspect::event::NodeIter nodes, const event::Attachments& attachments) {
  return walk(std::move(nodes), attachments, rfc3339::local_offset_now());
}

}  // namespace vesk::review::screens::log::advanced::sample
