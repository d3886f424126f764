/*
 * Builds a sample's input view: input_view visits the input variant, and the matching add_input
 * overload appends to one fresh page. A text is resolved through the attachments first, and each
 * chat message goes to the chat message view with the same attachments.
 */
#include "review/screens/log/advanced/input.hpp"

#include "review/screens/log/advanced/chat_message.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::input {
namespace {

using tui::views::page_layout::PageLayout;

void add_input(PageLayout& page, const std::string& text, const py::Map<std::string>& attachments) {
  page.add_child(util::text_block(util::resolve_attachment(text, attachments)));
}

void add_input(PageLayout& page, const std::vector<inspect::model::ChatMessage>& messages,
               const py::Map<std::string>& attachments) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // Every message except index 0 gets a top margin of 1, so there is one blank line between
    // neighbours and none above the first.
    page.add_child(tuifw::PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0,
                                           chat_message::chat_message_view(messages[i], attachments)));
  }
}

}  // namespace

std::unique_ptr<PageLayout> input_view(const inspect::log::SampleInput& input,
                                       const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  std::visit([&](const auto& form) { add_input(*page, form, attachments); }, input);
  return page;
}

}  // namespace vesk::review::screens::log::advanced::input
