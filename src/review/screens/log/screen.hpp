// The log screen: one evaluation log on the simplified page of a sample, the advanced page of
// the whole log and its active sample, or the error page when the log cannot be read. Left and
// Right move between the samples, 1 and 2 switch pages, ? shows the page's help, q goes back
// and the backquote opens the debug console. The logs screen fills it with
// `set_log_location` before showing it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "inspect/log/eval_log.hpp"
#include "review/components/footer.hpp"
#include "review/components/header.hpp"
#include "tui/views/screens_view.hpp"
#include "tuifw/root.hpp"
#include "tuifw/views/linear_layout.hpp"

namespace vesk::review::screens::log::simplified::view {
class SampleView;
}
namespace vesk::review::screens::log::advanced::view {
class AdvancedView;
}

namespace vesk::review::screens::log::screen {

inline constexpr std::string_view log_target = "vesk::review::screens::log::screen";

class LogScreen : public tuifw::ViewWrapper {
 public:
  // The pages, by index.
  static constexpr std::size_t kSimplifiedPage = 0;
  static constexpr std::size_t kAdvancedPage = 1;
  static constexpr std::size_t kErrorPage = 2;

  // No log: the empty simplified page under the title "Vesk - Review".
  LogScreen();

  // Reads the log at `location` whole (taking the interpreter lock) and shows its first sample
  // on the simplified page; when it cannot be read, the error page with the location and the
  // error's text (which also goes to the log buffer), both other pages emptied and any earlier
  // log dropped. Nothing is written to the terminal.
  void set_log_location(const std::string& location);
  // Shows page `page` (one of the three), retitles the header and refreshes the footer.
  void set_active(std::size_t page);
  // Shows sample `index` on both pages, whichever is active, when the loaded log has it;
  // otherwise nothing. Takes no lock: the records are in memory.
  void goto_sample(std::size_t index);
  // Rewrites the footer's status: "Log {short task id}", "Sample {i} of {n}", "Error", the
  // parts present joined by light black " | ".
  void refresh_footer();

  simplified::view::SampleView& sample_view();
  advanced::view::AdvancedView& advanced_view();
  const components::header::Header& header();
  const components::footer::Footer& footer();
  std::size_t active_page();
  std::optional<std::size_t> sample() const { return sample_; }
  const inspect::log::EvalLog* log() const { return log_.get(); }

  tuifw::EventResult on_event(const tuifw::Event& event) override;

  // The help dialog of each page, pushed as a new layer.
  static void on_sample_view_help(tuifw::Root& root);
  static void on_advanced_view_help(tuifw::Root& root);
  static void on_error_view_help(tuifw::Root& root);

 protected:
  tuifw::View& inner() override { return *layout_; }
  const tuifw::View& inner() const override { return *layout_; }

 private:
  static constexpr std::size_t kPagesChild = 1;

  tui::views::screens_view::ScreensView& pages();
  void set_error_text(tuifw::StyledString text);
  void show_error(const std::string& location, const std::string& text);

  std::optional<std::size_t> sample_;
  std::unique_ptr<tuifw::LinearLayout> layout_;
  std::shared_ptr<const inspect::log::EvalLog> log_;
};

}  // namespace vesk::review::screens::log::screen
