/*
 * Builds and drives the logs screen: a vertical stack of header, logs view and footer, wrapped in
 * a full-width view that the screen forwards to. The screen's own keys are caught in on_event
 * before the stack sees anything. Each of those keys returns a static action that later runs on
 * the UI root, and those actions reach the live screen again through app::App::with_screen rather
 * than through this object. The footer is rewritten whenever the filter changes. Reloads go
 * through the interface loop, so a status dialog can be drawn first and popped afterwards.
 */
#include "review/screens/logs/screen.hpp"

#include <filesystem>
#include <system_error>
#include <thread>

#include "review/app.hpp"
#include "review/components/header.hpp"
#include "review/dialogs/help.hpp"
#include "review/dialogs/notify.hpp"
#include "review/dialogs/status.hpp"
#include "review/screens/log/screen.hpp"
#include "review/screens/logs/filter.hpp"
#include "review/screens/logs/sort.hpp"
#include "review/theme.hpp"
#include "tuifw/fatal.hpp"

namespace vesk::review::screens::logs::screen {

using components::table::Direction;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::EventResult;
using tuifw::Root;
using tuifw::Style;
using tuifw::StyledString;
using view::Col;
using view::LogsTable;
using view::LogsView;

namespace {


// The directory as shown: relative to the working directory when it lies under it.
std::string shown_dir(const std::string& log_dir) {
  // A failing current_path or an empty result leaves the directory as given.
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  if (ec || cwd.empty()) return log_dir;
  // The working directory itself shows as an empty string.
  if (log_dir == cwd) return "";
  // The prefix ends with exactly one slash, so a sibling such as "/work2/logs" is not taken as
  // lying under "/work". With cwd "/work", "/work/logs" becomes "logs", and with cwd "/" the
  // prefix stays "/".
  const std::string prefix = cwd.back() == '/' ? cwd : cwd + "/";
  if (log_dir.starts_with(prefix)) return log_dir.substr(prefix.size());
  return log_dir;
}

// Opens a log: the log screen reads it, then is shown. The screen is repainted whole, in case
// the interpreter wrote to the terminal while reading.
tuifw::Callback open_log(std::string location) {
  // The callback owns its copy of the location, so it does not depend on the table row it came
  // from.
  return [location = std::move(location)](Root& root) {
    app::App::with_screen<log::screen::LogScreen>(
        root, app::AppScreen::Log, [&](log::screen::LogScreen& s) { s.set_log_location(location); });
    root.request_full_repaint();
    app::App::push_screen(root, app::AppScreen::Log);
  };
}

std::unique_ptr<LogsTable> build_table() {
  auto table = std::make_unique<LogsTable>();
  // Every Col has one titled entry here.
  const std::pair<Col, const char*> columns[] = {
      {Col::Id, "Id"},       {Col::Task, "Task"},       {Col::Type, "Type"},
      {Col::Status, "Status"}, {Col::Model, "Model"},   {Col::Dataset, "Dataset"},
      {Col::Score, "Score"}, {Col::Samples, "Samples"}, {Col::Created, "Created"}};
  for (const auto& [col, title] : columns) table->col(col, title);
  // The table starts newest first.
  table->set_sort(Direction::Descending, Col::Created);
  // The text for an empty table points to the r key, which on_event maps to a refresh.
  StyledString empty;
  empty.append("Nothing to review (", Effect::Italic | Effect::Dim);
  empty.append("r", Style(theme::fg(Color::light(BaseColor::Cyan)), Effect::Italic));
  empty.append(" to refresh)", Effect::Italic | Effect::Dim);
  table->empty_msg(std::move(empty));
  // Selecting a row returns the open_log callback as the consumed result, so the log screen is
  // pushed by the root and not from inside the table.
  table->on_select([](const inspect::log::EvalLog& log) { return EventResult::consumed(open_log(log.location)); });
  return table;
}

// Runs `action` on the logs screen, then pops the top layer; the screen is repainted whole,
// since the interpreter may have written to the terminal during a reload.
tuifw::Callback reload_and_pop(std::function<void(LogsScreen&)> action) {
  return [cb = app::with_logs_screen_and_pop(std::move(action))](Root& root) {
    cb(root);
    root.request_full_repaint();
  };
}

}  // namespace

LogsScreen::LogsScreen(const std::string& log_dir) {
  auto header = std::make_unique<components::header::Header>(StyledString("Vesk - Logs"));
  auto logs = std::make_unique<LogsView>(log_dir, build_table());
  // The directory is listed here, once, before the view joins the stack; later listings happen
  // through on_refresh, set_filter or clear_filter.
  logs->refresh_items();
  auto footer = std::make_unique<components::footer::Footer>(fmt_log_dir(log_dir));
  footer->help_keys({"?:help", "q:quit"});

  // Children are added in the order header, logs, footer, which gives the indexes 1 and 2 that
  // logs_view_index_ and footer_index_ hold; reordering them makes logs_view() or footer() end in
  // tuifw::fatal.
  auto stack = tuifw::LinearLayout::vertical();
  stack->add_child(std::move(header));
  // The logs view is sized to fill the screen, the footer only across its width.
  stack->add_child(tuifw::ResizedView::full_screen(std::move(logs)));
  stack->add_child(tuifw::ResizedView::full_width(std::move(footer)));
  (void)stack->take_focus(tuifw::Direction::None);  // the header takes no focus: the logs view has it
  stack_ = tuifw::ResizedView::full_width(std::move(stack));
}

// The layout lives inside the ResizedView held by stack_; any other inner view stops the program.
tuifw::LinearLayout& LogsScreen::stack_layout() const {
  auto* l = dynamic_cast<tuifw::LinearLayout*>(&stack_->get());
  if (!l) tuifw::fatal("the logs screen's stack is not a linear layout");
  return *l;
}

LogsView& LogsScreen::logs_view() {
  // Each child of the stack is wrapped in a ResizedView, so the lookup unwraps twice: first the
  // layout's child, then the view it wraps.
  auto* r = dynamic_cast<tuifw::ResizedView*>(stack_layout().get_child(logs_view_index_));
  auto* v = r ? dynamic_cast<LogsView*>(&r->get()) : nullptr;
  if (!v) tuifw::fatal("the logs screen has no logs view");
  return *v;
}

// The const overload reuses the non-const lookup, which only reads.
const LogsView& LogsScreen::logs_view() const { return const_cast<LogsScreen*>(this)->logs_view(); }

components::footer::Footer& LogsScreen::footer() {
  auto* r = dynamic_cast<tuifw::ResizedView*>(stack_layout().get_child(footer_index_));
  auto* f = r ? dynamic_cast<components::footer::Footer*>(&r->get()) : nullptr;
  if (!f) tuifw::fatal("the logs screen has no footer");
  return *f;
}

const std::string& LogsScreen::log_dir() const { return logs_view().log_dir(); }

// The filter is set before the reload so the reload applies it; the footer is updated afterwards,
// from the view's own directory.
void LogsScreen::set_filter(view::Filter filter) {
  auto& logs = logs_view();
  logs.set_filter(filter);
  logs.refresh_items();
  footer().set_text(fmt_filter(logs.log_dir(), filter));
}

void LogsScreen::clear_filter() {
  auto& logs = logs_view();
  logs.set_filter(std::nullopt);
  logs.refresh_items();
  footer().set_text(fmt_log_dir(logs.log_dir()));
}

std::optional<LogsSort> LogsScreen::get_sort() const { return logs_view().table().sort(); }

void LogsScreen::set_sort(Direction direction, Col col) { logs_view().table().set_sort(direction, col); }

StyledString LogsScreen::fmt_log_dir(const std::string& log_dir) {
  StyledString s = StyledString::styled("Log dir ", Effect::Dim);
  s.append(shown_dir(log_dir), theme::footer_value());
  return s;
}

StyledString LogsScreen::fmt_filter(const std::string& log_dir, const view::Filter& filter) {
  StyledString s = fmt_log_dir(log_dir);
  // This separator after the directory is appended even when no value is present.
  s.append(" | ", theme::footer_separator());
  // Entries are in footer order; absent values are skipped and an empty one shows as "<empty>".
  // Example: task "math" and an empty dataset give "Log dir logs | Task math | Dataset <empty>".
  const std::pair<const char*, const std::optional<std::string>*> entries[] = {
      {"Task ", &filter.task}, {"Type ", &filter.type}, {"Status ", &filter.status},
      {"Model ", &filter.model}, {"Dataset ", &filter.dataset}};
  bool first = true;
  for (const auto& [label, value] : entries) {
    if (!*value) continue;
    // Separators go between values only; the first present value follows the separator already
    // added.
    if (!first) s.append(" | ", theme::footer_separator());
    first = false;
    s.append(label, Effect::Dim);
    s.append((*value)->empty() ? std::string("<empty>") : **value, theme::footer_value());
  }
  return s;
}

// The screen's keys are tested before anything reaches the stack, so the table never sees '?', q,
// Q, backquote, f, r or s. Every other event, such as arrows and Enter, goes to the stack.
EventResult LogsScreen::on_event(const tuifw::Event& event) {
  if (event.is_char(U'?')) return EventResult::consumed(&LogsScreen::on_help);
  if (event.is_char(U'q') || event.is_char(U'Q')) return EventResult::consumed(app::quit());
  if (event.is_char(U'`')) return EventResult::consumed(app::open_console());
  if (event.is_char(U'f')) return EventResult::consumed(&LogsScreen::on_filter);
  if (event.is_char(U'r')) return EventResult::consumed(&LogsScreen::on_refresh);
  if (event.is_char(U's')) return EventResult::consumed(&LogsScreen::on_sort);
  return stack_->on_event(event);
}

void LogsScreen::on_help(Root& root) {
  using dialogs::help::HelpRow;
  using dialogs::help::HelpSection;
  // The help lists the keys in three untitled sections.
  dialogs::help::show(root, "Help - Logs",
                      {HelpSection{std::nullopt, {HelpRow{"Up, Down", "Navigate"}, HelpRow{"Enter", "Open log"}}},
                       HelpSection{std::nullopt, {HelpRow{"s", "Sort"}, HelpRow{"f", "Filter"}, HelpRow{"r", "Refresh"}}},
                       HelpSection{std::nullopt, {HelpRow{"q", "Exit"}}}});
}

void LogsScreen::on_refresh(Root& root) {
  // The status dialog goes on as the new top layer, the one reload_and_pop later pops.
  root.add_layer(std::make_unique<dialogs::status::StatusDialog>("Refreshing..."));
  // The reload runs on the interface thread in a later turn of the loop, after the status
  // dialog has been drawn: a short-lived thread only posts it back.
  root.cb_sink().send([](Root& r) {
    // The sink is copied into the thread, which only sends the reload back, so the reading and the
    // table change run on the interface thread. A failed spawn stops the program through
    // tuifw::fatal.
    tuifw::CbSink sink = r.cb_sink();
    tuifw::Callback reload = reload_and_pop([](LogsScreen& screen) { screen.logs_view().refresh_items(); });
    try {
      std::thread([sink, reload = std::move(reload)] { sink.send(reload); }).detach();
    } catch (const std::system_error&) {
      tuifw::fatal("failed to spawn thread");
    }
  });
}

void LogsScreen::on_filter(Root& root) {
  // The outer optional comes from with_screen and the inner one from the lambda, which is empty
  // when no row is selected; either being empty ends in the notice.
  auto from = app::App::with_screen<LogsScreen>(root, app::AppScreen::Logs, [](LogsScreen& screen) {
    const auto* log = screen.logs_view().table().selected();
    return log ? std::optional<view::Filter>(view::Filter::from(*log)) : std::nullopt;
  });
  if (!from || !*from) {
    root.add_layer(std::make_unique<dialogs::notify::NotifyDialog>("Nothing to filter."));
    return;
  }
  // The dialog starts from all five values of the selected log.
  root.add_layer(std::make_unique<filter::FilterDialog>(std::move(**from)));
}

void LogsScreen::on_sort(Root& root) {
  // The same nesting as in on_filter applies: a missing screen and a table without a sort both
  // give the dialog no current sort, so no row is marked.
  auto sort = app::App::with_screen<LogsScreen>(root, app::AppScreen::Logs,
                                                [](LogsScreen& screen) { return screen.get_sort(); });
  root.add_layer(std::make_unique<sort::SortDialog>(sort ? *sort : std::nullopt));
}

}  // namespace vesk::review::screens::logs::screen
