/*
 * Builds the sample page's error list, stacking each error's styled message above its traceback in
 * one page layout.
 */
#include "review/screens/log/simplified/errors.hpp"

#include "review/theme.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"
#include "util/util.hpp"

namespace vesk::review::screens::log::simplified::errors {

using tuifw::PaddedView;

// Takes the errors by value so each message can be moved into its styled text instead of copied.
std::unique_ptr<tui::views::page_layout::PageLayout> errors_view(std::vector<inspect::error::EvalError> errors) {
  auto page = std::make_unique<tui::views::page_layout::PageLayout>();
  for (std::size_t i = 0; i < errors.size(); ++i) {
    auto message = std::make_unique<tuifw::TextView>(
        tuifw::StyledString::styled(std::move(errors[i].message), theme::error_message()));
    // Only messages after the first get a blank row above them. Each traceback always sits one
    // blank row below its own message.
    page->add_child(PaddedView::lrtb(0, 0, i > 0 ? 1 : 0, 0, std::move(message)));
    auto traceback = std::make_unique<tui::views::plain_text::PlainTextView>(util::trim_end(errors[i].traceback), false);
    page->add_child(PaddedView::lrtb(0, 0, 1, 0, std::move(traceback)));
  }
  return page;
}

}  // namespace vesk::review::screens::log::simplified::errors
