/*
 * LogScreen is a vertical layout of a header, a ScreensView with the simplified, advanced and
 * error pages, and a footer. set_log_location starts Python and reads the log under the
 * interpreter lock. On success it fills both pages with sample 0, or with no sample; on failure
 * show_error fills the error page. log_ and sample_ hold the loaded log and the active index.
 * goto_sample and set_active change the sample or the page, and refresh_footer rebuilds the status
 * line from them. Views are looked up again on each use by child index, page index or name, and a
 * lookup that fails calls tuifw::fatal.
 */
#include "review/screens/log/screen.hpp"

#include <utility>
#include <vector>

#include "inspect/log/access.hpp"
#include "logger/log.hpp"
#include "py/py.hpp"
#include "review/app.hpp"
#include "review/dialogs/help.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "review/screens/log/simplified/view.hpp"
#include "review/theme.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/fatal.hpp"
#include "tuifw/views/misc.hpp"
#include "util/util.hpp"

namespace vesk::review::screens::log::screen {

using components::footer::Footer;
using components::header::Header;
using dialogs::help::HelpRow;
using dialogs::help::HelpSection;
using inspect::log::EvalLog;
using tuifw::Effect;
using tuifw::EventResult;
using tuifw::StyledString;

namespace {


// True only when the sample list exists and has at least one entry.
bool has_samples(const EvalLog& log) { return log.samples && !log.samples->empty(); }

}  // namespace

LogScreen::LogScreen() {
  auto pages = std::make_unique<tui::views::screens_view::ScreensView>();
  pages->add_screen(std::make_unique<simplified::view::SampleView>());
  // The order in which pages are added fixes their indices, and these must match kSimplifiedPage =
  // 0, kAdvancedPage = 1 and kErrorPage = 2, because every lookup goes by index.
  pages->add_screen(std::make_unique<advanced::view::AdvancedView>());
  // The error page scrolls: a Python traceback may be longer than the screen.
  pages->add_screen(std::make_unique<tui::views::scroll_view::ScrollView>(std::make_unique<tuifw::TextView>()));
  pages->set_active_screen(kSimplifiedPage);

  auto footer = std::make_unique<Footer>();
  footer->help_keys({"?:help", "q:close"});

  layout_ = tuifw::LinearLayout::vertical();
  layout_->add_child(tuifw::named("header", std::make_unique<Header>(StyledString("Vesk - Review"))));
  // The pages are the layout's second child, which is the kPagesChild = 1 that pages() and the
  // initial focus depend on.
  layout_->add_child(tuifw::ResizedView::full_screen(std::move(pages)));
  layout_->add_child(
      tuifw::PaddedView::lrtb(0, 0, 1, 0, tuifw::ResizedView::full_width(tuifw::named("footer", std::move(footer)))));
  (void)layout_->set_focus_index(kPagesChild);
}

tui::views::screens_view::ScreensView& LogScreen::pages() {
  // The ScreensView sits inside the ResizedView added by the constructor, so it has to be
  // unwrapped before the cast.
  auto* r = dynamic_cast<tuifw::ResizedView*>(layout_->get_child(kPagesChild));
  auto* p = r ? dynamic_cast<tui::views::screens_view::ScreensView*>(&r->get()) : nullptr;
  if (!p) tuifw::fatal("the log screen has no pages");
  return *p;
}

simplified::view::SampleView& LogScreen::sample_view() {
  auto* v = dynamic_cast<simplified::view::SampleView*>(pages().screen_mut(kSimplifiedPage));
  if (!v) tuifw::fatal("the log screen has no simplified page");
  return *v;
}

advanced::view::AdvancedView& LogScreen::advanced_view() {
  auto* v = dynamic_cast<advanced::view::AdvancedView*>(pages().screen_mut(kAdvancedPage));
  if (!v) tuifw::fatal("the log screen has no advanced page");
  return *v;
}

void LogScreen::set_error_text(StyledString text) {
  auto* scroll = dynamic_cast<tui::views::scroll_view::ScrollView*>(pages().screen_mut(kErrorPage));
  auto* v = scroll ? scroll->inner_as<tuifw::TextView>() : nullptr;
  if (!v) tuifw::fatal("the log screen has no error page");
  v->set_content(std::move(text));
  // The scroll offset goes back to the top, so a new error starts at its first line even if the
  // previous error had been scrolled.
  scroll->core().set_offset({0, 0});
}

const Header& LogScreen::header() {
  const Header* found = nullptr;
  tuifw::call_on_name<Header>(*layout_, "header", [&](Header& h) { found = &h; });
  if (!found) tuifw::fatal("the log screen has no header");
  return *found;
}

const Footer& LogScreen::footer() {
  const Footer* found = nullptr;
  tuifw::call_on_name<Footer>(*layout_, "footer", [&](Footer& f) { found = &f; });
  if (!found) tuifw::fatal("the log screen has no footer");
  return *found;
}

std::size_t LogScreen::active_page() { return pages().active_screen(); }

void LogScreen::set_log_location(const std::string& location) {
  // If the interpreter cannot be started, the error page is shown with that failure, and no read
  // is attempted.
  if (auto started = py::start(); !started.ok()) {
    show_error(location, py::error_report(started.error()));
    return;
  }
  // Held until the pages are rebuilt.
  py::LockScope lock;
  // The lock lives until the function returns, so it covers the read and both page rebuilds;
  // show_error also runs with it held on a failed read.
  auto read = inspect::log::read_log(location);
  if (!read.ok()) {
    show_error(location, py::error_report(read.error()));
    return;
  }
  auto log = std::make_shared<const EvalLog>(std::move(read).value());
  // first is 0 only when the log has a non-empty sample list; otherwise both pages are built with
  // no sample.
  const std::optional<std::size_t> first = has_samples(*log) ? std::optional<std::size_t>(0) : std::nullopt;
  // true resets the remembered panel to Input for a newly loaded log. goto_sample passes false so
  // the panel is kept while moving between samples.
  sample_view().set_log_sample(*log, first, true);
  advanced_view().set_log_sample(log, first);
  sample_ = first;
  // log_ and sample_ are only replaced after both pages have been built from the new log.
  log_ = std::move(log);
  // Loading a log always shows the simplified page, whichever page was active before.
  set_active(kSimplifiedPage);
}

void LogScreen::show_error(const std::string& location, const std::string& text) {
  LOG_ERROR("Error loading log {}: {}", location, text);
  sample_view().clear();
  // The advanced page is emptied, so switching to it later cannot show the previous log.
  advanced_view().page_layout().clear();
  StyledString content = StyledString::styled("Error loading log", Effect::Bold);
  content.append("\n\n" + location + "\n\n", Effect::Dim);
  content.append(text, theme::error_page_text());
  set_error_text(std::move(content));
  // With log_ reset, the 1 and 2 keys do nothing, arrows are rejected by goto_sample, and the
  // footer shows only "Error".
  log_.reset();
  sample_.reset();
  set_active(kErrorPage);
}

void LogScreen::set_active(std::size_t page) {
  const char* title = nullptr;
  switch (page) {
    case kSimplifiedPage: title = "Vesk - Review sample"; break;
    case kAdvancedPage: title = "Vesk - Advanced view"; break;
    case kErrorPage: title = "Vesk - Error"; break;
    // Any index other than the three page constants is fatal.
    default: tuifw::fatal("the log screen has no page " + std::to_string(page));
  }
  tuifw::call_on_name<Header>(*layout_, "header", [&](Header& h) { h.set_title(StyledString(title)); });
  pages().set_active_screen(page);
  refresh_footer();
}

void LogScreen::goto_sample(std::size_t index) {
  // Out-of-range indices are ignored. Moving right from the last sample of 5 asks for index 5 and
  // nothing changes.
  if (!log_ || !log_->samples || index >= log_->samples->size()) return;
  // Its own reference: the log stays alive while both pages are rebuilt from it.
  const std::shared_ptr<const EvalLog> log = log_;
  sample_view().set_log_sample(*log, index, false);
  advanced_view().set_log_sample(log, index);
  sample_ = index;
  refresh_footer();
}

void LogScreen::refresh_footer() {
  std::vector<StyledString> parts;
  if (log_) {
    StyledString part = StyledString::styled("Log ", Effect::Dim);
    // The log is identified by a short prefix of its task id, from util::byte_prefix with a limit
    // of 6.
    part.append(std::string(util::byte_prefix(log_->eval.task_id, 6)), theme::footer_value());
    parts.push_back(std::move(part));
    if (sample_ && log_->samples) {
      StyledString s = StyledString::styled("Sample ", Effect::Dim);
      // The displayed number is 1-based: sample_ 0 of 12 samples reads "Sample 1 of 12".
      s.append(std::to_string(*sample_ + 1), theme::footer_value());
      s.append(" of ", Effect::Dim);
      s.append(std::to_string(log_->samples->size()), theme::footer_value());
      parts.push_back(std::move(s));
    }
  }
  // The Error part depends on the active page, not on log_, so it can appear alongside the log
  // parts.
  if (active_page() == kErrorPage) parts.push_back(StyledString::styled("Error", Effect::Dim));
  StyledString text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Separators go only between parts, so three parts get two separators and a single part gets
    // none.
    if (i) text.append(" | ", theme::footer_separator());
    text.append(std::move(parts[i]));
  }
  tuifw::call_on_name<Footer>(*layout_, "footer", [&](Footer& f) { f.set_text(std::move(text)); });
}

EventResult LogScreen::on_event(const tuifw::Event& event) {
  if (event.is_char(U'1') || event.is_char(U'2')) {
    // Without a loaded log the key is still consumed, but the page does not change.
    if (log_) set_active(event.is_char(U'1') ? kSimplifiedPage : kAdvancedPage);
    return EventResult::consumed();
  }
  if (event.is_char(U'?')) {
    switch (active_page()) {
      // Each case returns the matching static help function as a callback for the consumed event.
      // The simplified page falls under default.
      case kAdvancedPage: return EventResult::consumed(&LogScreen::on_advanced_view_help);
      case kErrorPage: return EventResult::consumed(&LogScreen::on_error_view_help);
      default: return EventResult::consumed(&LogScreen::on_sample_view_help);
    }
  }
  if (event.is_char(U'q') || event.is_char(U'Q')) return EventResult::consumed(app::go_back());
  if (event.is_char(U'`')) return EventResult::consumed(app::open_console());
  if (event.is_key(tuifw::Key::Left)) {
    const std::size_t count = log_ && log_->samples ? log_->samples->size() : 0;
    // Left goes from sample_ 3 to 2, and from 0 it stays at 0, which redraws sample 0. With no
    // active sample it goes to the last index, count - 1. A count of 0 gives 0, which goto_sample
    // rejects.
    goto_sample(sample_ ? (*sample_ == 0 ? 0 : *sample_ - 1) : (count == 0 ? 0 : count - 1));
    return EventResult::consumed();
  }
  if (event.is_key(tuifw::Key::Right)) {
    // Right adds one, for example from 4 to 5. Past the end goto_sample rejects it, and with no
    // active sample it starts at 0.
    goto_sample(sample_ ? *sample_ + 1 : 0);
    return EventResult::consumed();
  }
  // All other keys go to the layout, whose focused child is the pages view.
  return layout_->on_event(event);
}

// The simplified page's help lists the sample and section keys, the page-switch keys and close.
void LogScreen::on_sample_view_help(tuifw::Root& root) {
  dialogs::help::show(root, "Help - Simplified view",
                      {HelpSection{std::nullopt,
                                   {HelpRow{"Left, Right", "View next and previous samples"},
                                    HelpRow{"Down, Up", "Highlight next and previous sections"}}},
                       HelpSection{"View", {HelpRow{"1", "Simplified view (current)"}, HelpRow{"2", "Advanced view"}}},
                       HelpSection{std::nullopt, {HelpRow{"q", "Close log"}}}});
}

// The advanced page's help lists scrolling, the page-switch keys and close.
void LogScreen::on_advanced_view_help(tuifw::Root& root) {
  dialogs::help::show(root, "Help - Advanced view",
                      {HelpSection{std::nullopt, {HelpRow{"Up, Down", "Scroll log info"}}},
                       HelpSection{"View", {HelpRow{"1", "Simplified view"}, HelpRow{"2", "Advanced view (current)"}}},
                       HelpSection{std::nullopt, {HelpRow{"q", "Close log"}}}});
}

// The error page only offers closing, because the page and sample keys do nothing without a log.
void LogScreen::on_error_view_help(tuifw::Root& root) {
  dialogs::help::show(root, "Help - Review", {HelpSection{std::nullopt, {HelpRow{"q", "Close log"}}}});
}

}  // namespace vesk::review::screens::log::screen
