/*
 * Shows the sort keys of the logs table as a help-style dialog and applies the chosen one to the
 * logs screen, which it reaches again through app::App::with_screen before popping itself. Each
 * row of kRows ties a key to a column; Id and Type have no key.
 */
#include "review/screens/logs/sort.hpp"

#include "review/app.hpp"
#include "review/dialogs/help.hpp"
#include "review/screens/logs/filter.hpp"

namespace vesk::review::screens::logs::sort {

using components::table::Direction;
using dialogs::help::HelpRow;
using dialogs::help::HelpSection;
using tuifw::Event;
using tuifw::EventResult;
using tuifw::StyledString;
using view::Col;

namespace {

// One dialog row holds the key matched in on_event, its shown text, the label, and the column it
// sorts.
struct SortRow {
  char32_t key;
  const char* key_text;
  const char* description;
  Col col;
};

constexpr SortRow kRows[] = {
    {U't', "t", "Task", Col::Task},         {U'c', "c", "Created", Col::Created},
    {U's', "s", "Status", Col::Status},     {U'm', "m", "Model", Col::Model},
    {U'd', "d", "Dataset", Col::Dataset},   {U'r', "r", "Score", Col::Score},
    {U'n', "n", "Number of samples", Col::Samples},
};

}  // namespace

SortDialog::SortDialog(std::optional<screen::LogsSort> sort) {
  HelpSection columns;
  for (const auto& row : kRows) {
    StyledString description(row.description);
    if (sort && sort->key == row.col) description.append(" (toggle)", tuifw::Effect::Dim);
    columns.rows.push_back(HelpRow{row.key_text, std::move(description)});
  }
  const dialogs::help::HelpSections sections = {
      std::move(columns),
      HelpSection{std::nullopt, {HelpRow{"Esc", "Cancel"}}},
  };
  padded_ = filter::key_dialog("Sort", std::make_unique<dialogs::help::HelpView>(sections));
}

void SortDialog::toggle_sort(tuifw::Root& root, Col col) {
  app::App::with_screen<screen::LogsScreen>(root, app::AppScreen::Logs, [&](screen::LogsScreen& screen) {
    const auto current = screen.get_sort();
    // Example: sorted by Created descending, pressing c gives Created ascending; pressing r
    // instead gives Score descending, since Score sorts descending first.
    if (current && current->key == col) {
      screen.set_sort(current->direction == Direction::Ascending ? Direction::Descending : Direction::Ascending, col);
    } else {
      using Ext = components::table::TableColExt<inspect::log::EvalLog, Col>;
      screen.set_sort(Ext::descending_first(col) ? Direction::Descending : Direction::Ascending, col);
    }
  });
  (void)root.pop_layer();
}

EventResult SortDialog::on_event(const Event& event) {
  // Row keys are checked first, so s means Status here and does not open a new sort dialog.
  for (const auto& row : kRows)
    if (event.is_char(row.key))
      return EventResult::consumed([col = row.col](tuifw::Root& root) { toggle_sort(root, col); });
  if (event.is_char(U'q') || event.is_char(U'Q') || event.is_key(tuifw::Key::Esc))
    return EventResult::consumed(app::pop_layer());
  // Any other key goes to the padded view, starting from a consumed result.
  return EventResult::consumed().and_then(padded_->on_event(event));
}

}  // namespace vesk::review::screens::logs::sort
