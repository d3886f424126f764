// The advanced view of a log: the whole log record and its active sample as collapsible
// sections on one scrolling page.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "inspect/log/eval_log.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/view.hpp"

namespace vesk::review::screens::log::advanced::view {

// A scroll view over a page layout; every view operation goes to the scroll view.
class AdvancedView : public tuifw::ViewWrapper {
 public:
  // An empty page.
  AdvancedView();

  // Rebuilds the whole page from `log`: a warning band when the log did not succeed, location,
  // status and version, the sections Eval spec, Eval plan, Results and (with an error) Halt
  // error, then, when `sample` is given, the active sample's ID line and its sections. Every
  // section is collapsed again, and makes its body (copying the texts it shows) when first
  // opened: the page keeps the log alive for that. An index that does not name a sample of the
  // log shows no sample.
  void set_log_sample(std::shared_ptr<const inspect::log::EvalLog> log, std::optional<std::size_t> sample);

  tui::views::page_layout::PageLayout& page_layout() { return *page_; }
  tui::views::scroll_view::ScrollView& scroll_view() { return scroll_; }

 protected:
  tuifw::View& inner() override { return scroll_; }
  const tuifw::View& inner() const override { return scroll_; }

 private:
  tui::views::page_layout::PageLayout* page_;  // owned by scroll_
  tui::views::scroll_view::ScrollView scroll_;
};

}  // namespace vesk::review::screens::log::advanced::view
