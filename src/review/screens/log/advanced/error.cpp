/*
 * Builds the full view of an evaluation error as one page: a "message" attribute line, then the
 * traceback with its trailing white space trimmed, shown as a text block with one blank line above
 * it.
 */
#include "review/screens/log/advanced/error.hpp"

#include <string>
#include <vector>

#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "tuifw/views/misc.hpp"
#include "util/util.hpp"

namespace vesk::review::screens::log::advanced::error {

std::unique_ptr<tui::views::page_layout::PageLayout> error_view(const inspect::error::EvalError& error) {
  auto page = std::make_unique<tui::views::page_layout::PageLayout>();
  page->add_child(common::into_attrs_view({common::attr_option("message", error.message)}));
  page->add_child(tuifw::PaddedView::lrtb(
      0, 0, 1, 0, util::text_block(vesk::util::trim_end(error.traceback))));
  return page;
}

}  // namespace vesk::review::screens::log::advanced::error
