// The logs screen, the first screen of the review interface: a title bar, the table of the
// directory's logs, and a footer naming the directory and the filter in force. Keys open a
// log, sort, filter, reload, show help, open the debug console and quit.
#pragma once

#include <optional>
#include <string>

#include "review/components/footer.hpp"
#include "review/screens/logs/view.hpp"
#include "tuifw/root.hpp"
#include "tuifw/views/linear_layout.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::logs::screen {

using LogsSort = components::table::Sort<view::Col>;

class LogsScreen : public tuifw::ViewWrapper {
 public:
  // Builds the screen and lists the directory's logs once.
  explicit LogsScreen(const std::string& log_dir);

  const std::string& log_dir() const;
  view::LogsView& logs_view();
  const view::LogsView& logs_view() const;
  components::footer::Footer& footer();

  // Puts `filter` in force (replacing any other), reloads and shows it in the footer.
  void set_filter(view::Filter filter);
  // Ends filtering, reloads and shows the plain directory line in the footer.
  void clear_filter();
  std::optional<LogsSort> get_sort() const;
  void set_sort(components::table::Direction direction, view::Col col);

  tuifw::EventResult on_event(const tuifw::Event& event) override;

  // "Log dir " and the directory, relative to the working directory when under it.
  static tuifw::StyledString fmt_log_dir(const std::string& log_dir);
  // The directory line followed by the present values of `filter`.
  static tuifw::StyledString fmt_filter(const std::string& log_dir, const view::Filter& filter);

  // Key actions, run on the UI root.
  static void on_help(tuifw::Root& root);
  static void on_refresh(tuifw::Root& root);
  static void on_filter(tuifw::Root& root);
  static void on_sort(tuifw::Root& root);

 protected:
  tuifw::View& inner() override { return *stack_; }
  const tuifw::View& inner() const override { return *stack_; }

 private:
  tuifw::LinearLayout& stack_layout() const;

  std::unique_ptr<tuifw::ResizedView> stack_;
  std::size_t logs_view_index_ = 1;
  std::size_t footer_index_ = 2;
};

}  // namespace vesk::review::screens::logs::screen
