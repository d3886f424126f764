/*
 * Runs the logs filter dialog. The constructor lists one key row for each value the selected log
 * has, plus rows to clear and to cancel, inside the shared key_dialog frame. on_event maps a value
 * key to a filter holding just that one field, and on_apply merges it with the logs screen's
 * current filter. The key c clears the filter, q or Esc closes the dialog, and any other event
 * goes to the inner view. Each reaction runs later as a callback on the root.
 */
#include "review/screens/logs/filter.hpp"

#include <fmt/format.h>

#include "review/app.hpp"
#include "review/dialogs/help.hpp"
#include "review/screens/logs/screen.hpp"
#include "review/theme.hpp"

namespace vesk::review::screens::logs::filter {

using dialogs::help::HelpRow;
using dialogs::help::HelpSection;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::Event;
using tuifw::EventResult;
using tuifw::StyledString;
using view::Filter;

std::unique_ptr<tuifw::PaddedView> key_dialog(const std::string& title, tuifw::BoxedView help) {
  auto dialog = std::make_unique<tui::views::dialog::Dialog>(tui::views::dialog::Dialog::around(std::move(help)));
  dialog->title(title);
  // The dialog gets four columns of padding at the sides and one row above and below, inside a
  // one-column outer margin.
  dialog->set_padding(4, 4, 1, 1);
  return tuifw::PaddedView::lrtb(1, 1, 0, 0, std::move(dialog));
}

namespace {

// One row of the filter dialog: its key, the dialog title of the value, and the value.
struct FilterRow {
  char32_t key;
  const char* key_text;
  const char* title;
  // A pointer to a Filter member, so this one table drives both the listing of rows and the
  // building of a one-field filter.
  std::optional<std::string> Filter::*value;
};

// The order here is both the row order in the dialog and the order in which keys are checked.
constexpr FilterRow kRows[] = {
    {U't', "t", "Task", &Filter::task},        {U'y', "y", "Type", &Filter::type},
    {U's', "s", "Status", &Filter::status},    {U'm', "m", "Model", &Filter::model},
    {U'd', "d", "Dataset", &Filter::dataset},
};

}  // namespace

StyledString FilterDialog::fmt_col_key_desc(const std::string& title, const std::string& value) {
  // Strings are left-aligned in a field of width 9, so "Task" gains five spaces. A longer title is
  // not cut.
  StyledString s(fmt::format("{:9}", title));
  s.append(value.empty() ? std::string("<empty>") : value,
           tuifw::Style(theme::fg(Color::light(BaseColor::Yellow)), Effect::Dim));
  return s;
}

FilterDialog::FilterDialog(Filter filter) : filter_(std::move(filter)) {
  HelpSection values;
  for (const auto& row : kRows)
    if (const auto& v = filter_.*row.value) values.rows.push_back(HelpRow{row.key_text, fmt_col_key_desc(row.title, *v)});
  const dialogs::help::HelpSections sections = {
      std::move(values),
      HelpSection{std::nullopt, {HelpRow{"c", "Clear filter"}}},
      HelpSection{std::nullopt, {HelpRow{"Esc", "Cancel"}}},
  };
  padded_ = key_dialog("Filter", std::make_unique<dialogs::help::HelpView>(sections));
}

void FilterDialog::on_apply(tuifw::Root& root, const Filter& one) {
  app::App::with_screen<screen::LogsScreen>(root, app::AppScreen::Logs, [&](screen::LogsScreen& screen) {
    Filter next = one;
    // When a filter is already in force, it is merged into the new one-field filter, so successive
    // choices build on it.
    if (const auto& current = screen.logs_view().filter()) next.merge(*current);
    screen.set_filter(std::move(next));
  });
  // A full repaint is requested before the dialog layer is popped off the root.
  root.request_full_repaint();
  (void)root.pop_layer();
}

EventResult FilterDialog::on_event(const Event& event) {
  for (const auto& row : kRows) {
    if (!event.is_char(row.key)) continue;
    const auto& v = filter_.*row.value;
    // A key whose value is absent stops the scan. The event then falls through to the checks below
    // and finally to the inner view.
    if (!v) break;
    Filter one;
    // Only the chosen field is set, so the filter carries exactly that one value.
    one.*row.value = *v;
    return EventResult::consumed([one = std::move(one)](tuifw::Root& root) { on_apply(root, one); });
  }
  if (event.is_char(U'c')) {
    return EventResult::consumed([](tuifw::Root& root) {
      // The screen's filter is cleared and the dialog is popped before the repaint is requested.
      app::with_logs_screen_and_pop([](screen::LogsScreen& screen) { screen.clear_filter(); })(root);
      root.request_full_repaint();
    });
  }
  // q, Q and Esc all close the dialog and leave the filter unchanged.
  if (event.is_char(U'q') || event.is_char(U'Q') || event.is_key(tuifw::Key::Esc))
    return EventResult::consumed(app::pop_layer());
  // Any other event is marked consumed here and is also handed to the inner view.
  return EventResult::consumed().and_then(padded_->on_event(event));
}

}  // namespace vesk::review::screens::logs::filter
