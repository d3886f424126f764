#include "review/screens/log/advanced/events.hpp"

#include <string>
#include <vector>

#include "review/screens/log/advanced/section.hpp"
#include "rfc3339/rfc3339.hpp"

namespace vesk::review::screens::log::advanced::sample {
namespace {

using tui::views::page_layout::PageLayout;

// One level of the tree being built: the page its sections go on and the walk that fills it;
// a flat level takes every event as it stands.
struct Level {
  PageLayout* page;
  inspect::event::NodeIter nodes;
  bool flat;
};

}  // namespace

std::unique_ptr<PageLayout> events_view(inspect::event::NodeIter nodes, util::Ref<event::Attachments> attachments,
                                        event::Keep keep) {
  const std::int32_t utc_offset = rfc3339::local_offset_now();
  auto add_event = [&](PageLayout& page, const inspect::event::Event& e) {
    page.add_child(section::section(e.base().event_name, {3, 0, 0, 1},
                                    [event = util::Ref(e), attachments, utc_offset, keep] {
                                      return event::event_view(event, attachments, utc_offset, keep);
                                    }));
  };
  // Built level by level with a stack of its own, so that no nesting a log holds can exhaust
  // the call stack; a span's section is on its parent's page before the span is walked.
  auto root = std::make_unique<PageLayout>();
  std::vector<Level> levels;
  levels.push_back({root.get(), std::move(nodes), false});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.flat) {
      if (const auto* e = level.nodes.next_event()) {
        add_event(*level.page, *e);
        continue;
      }
    } else if (auto node = level.nodes.next()) {
      if (auto* span = node->span()) {
        auto inner = std::make_unique<PageLayout>();
        PageLayout* page = inner.get();
        level.page->add_child(section::section(std::string(span->name), {3, 0, 0, 0}, std::move(inner)));
        const bool flat = levels.size() >= kMaxSpanDepth;
        levels.push_back({page, std::move(span->events), flat});
      } else {
        add_event(*level.page, *node->event());
      }
      continue;
    }
    if (level.page->empty()) level.page->add_child(util::none_view());
    levels.pop_back();
  }
  return root;
}

}  // namespace vesk::review::screens::log::advanced::sample
