/*
 * Shows a model output as the message contents of its choices, stacked in one page layout.
 */
#include "review/screens/log/simplified/output.hpp"

#include "review/screens/log/simplified/chat_message.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::simplified::output {

std::unique_ptr<tui::views::page_layout::PageLayout> output_view(const inspect::model::ModelOutput& output) {
  auto page = std::make_unique<tui::views::page_layout::PageLayout>();
  // With no choices, only the placeholder is added, because the loop then adds nothing.
  if (output.choices.empty()) page->add_child(chat_message::empty_view());
  for (std::size_t i = 0; i < output.choices.size(); ++i) {
    auto content = chat_message::chat_message_content_view(output.choices[i].message.base.content);
    // Every choice but the first gets a blank row above it, so three choices give two gaps.
    page->add_child(tuifw::PaddedView::lrtb(0, 0, i > 0 ? 1 : 0, 0, std::move(content)));
  }
  return page;
}

}  // namespace vesk::review::screens::log::simplified::output
