/*
 * Turns a sample's input into a page layout. The input is either a plain text or a list of chat
 * messages, and a visit on its variant picks one of the two add_input overloads.
 */
#include "review/screens/log/simplified/input.hpp"

#include "review/screens/log/simplified/chat_message.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::simplified::input {

using tui::views::page_layout::PageLayout;

namespace {

void add_input(PageLayout& page, const std::string& text) {
  // An empty text gets the shared placeholder rather than a blank view that would show nothing.
  if (text.empty()) page.add_child(chat_message::empty_view());
  else page.add_child(std::make_unique<tuifw::TextView>(text));
}

void add_input(PageLayout& page, const std::vector<inspect::model::ChatMessage>& messages) {
  // The placeholder stands alone here, because the loop below adds nothing for an empty list.
  if (messages.empty()) page.add_child(chat_message::empty_view());
  // Roles and attributes are dropped: only each message's content is shown, with no blank row
  // between messages.
  for (const auto& message : messages)
    page.add_child(tuifw::PaddedView::lrtb(0, 0, 0, 0, chat_message::chat_message_content_view(message.base().content)));
}

}  // namespace

std::unique_ptr<PageLayout> input_view(const inspect::log::SampleInput& input) {
  auto page = std::make_unique<PageLayout>();
  // The cast to the variant base lets std::visit resolve the overload by the alternative that is
  // held.
  std::visit([&](const auto& in) { add_input(*page, in); },
             static_cast<const inspect::log::SampleInput::variant&>(input));
  return page;
}

}  // namespace vesk::review::screens::log::simplified::input
