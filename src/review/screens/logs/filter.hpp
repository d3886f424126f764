// The logs filter dialog: narrows the logs list to those sharing one value with the selected
// log (added to the filter in force), or clears the filter.
#pragma once

#include <memory>
#include <string>

#include "review/screens/logs/view.hpp"
#include "tui/views/dialog.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::logs::filter {

class FilterDialog : public tuifw::ViewWrapper {
 public:
  // `filter`: the values of the selected log.
  explicit FilterDialog(view::Filter filter);

  const view::Filter& filter() const { return filter_; }
  tuifw::EventResult on_event(const tuifw::Event& event) override;

  // The row description: the title padded to 9 columns, then the value ("<empty>" for the
  // empty text) light yellow and dim.
  static tuifw::StyledString fmt_col_key_desc(const std::string& title, const std::string& value);
  // Adds `one` to the filter in force on the logs screen, then closes the dialog.
  static void on_apply(tuifw::Root& root, const view::Filter& one);

 protected:
  tuifw::View& inner() override { return *padded_; }
  const tuifw::View& inner() const override { return *padded_; }

 private:
  std::unique_ptr<tuifw::PaddedView> padded_;
  view::Filter filter_;
};

// The dialog frame shared with the sort dialog: key rows in a titled dialog without buttons.
std::unique_ptr<tuifw::PaddedView> key_dialog(const std::string& title, tuifw::BoxedView help);

}  // namespace vesk::review::screens::logs::filter
