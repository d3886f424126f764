/*
 * Builds the help page once in the constructors: HelpView turns sections into one text view per
 * row in a page layout, and HelpDialog wraps it in a scroll view, a dialog and side padding;
 * show() puts it on a new layer.
 */
#include "review/dialogs/help.hpp"

#include "review/app.hpp"
#include "review/theme.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/root.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::dialogs::help {

using tuifw::Event;
using tuifw::EventResult;
using tuifw::StyledString;

HelpView::HelpView(const HelpSections& sections) {
  // w is the longest key over all sections, so the description column lines up across every
  // section.
  std::size_t w = 0;
  for (const auto& s : sections)
    for (const auto& r : s.rows) w = std::max(w, r.key.size());
  const tuifw::Style key_style(theme::fg(tuifw::PaletteColor::Highlight));
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const auto& s = sections[i];
    // A blank view separates each section from the one before it.
    if (i > 0) layout_.add_child(std::make_unique<tuifw::DummyView>());
    if (s.title)
      layout_.add_child(std::make_unique<tuifw::TextView>(StyledString::styled(*s.title, tuifw::Effect::Dim)));
    for (const auto& r : s.rows) {
      StyledString row = StyledString::styled(r.key, key_style);
      // Pads each key to w plus two blanks: with w = 8, key "Up" gets 8 blanks, so its description
      // starts at column 10.
      row.append(std::string(w - r.key.size() + 2, ' '));
      row.append(r.description);
      layout_.add_child(std::make_unique<tuifw::TextView>(std::move(row)));
    }
  }
}

HelpDialog::HelpDialog(const HelpSections& sections) {
  auto dialog = std::make_unique<tui::views::dialog::Dialog>();
  dialog->content(std::make_unique<tui::views::scroll_view::ScrollView>(std::make_unique<HelpView>(sections)));
  dialog->title("Help");
  dialog->set_padding(2, 2, 1, 0).set_button_align(tuifw::HAlign::Center);
  dialog->button("Close", app::pop_layer());
  // The raw pointer is taken before the dialog moves into padded_, which then owns it.
  dialog_ = dialog.get();
  padded_ = tuifw::PaddedView::lrtb(1, 1, 0, 0, std::move(dialog));
}

HelpDialog& HelpDialog::title(std::string text) {
  dialog_->title(std::move(text));
  return *this;
}

EventResult HelpDialog::on_event(const Event& event) {
  if (event.is_char('q') || event.is_char('Q') || event.is_key(tuifw::Key::Esc))
    return EventResult::consumed(app::pop_layer());
  return EventResult::consumed().and_then(padded_->on_event(event));
}

void show(tuifw::Root& root, std::string title, const HelpSections& sections) {
  auto dialog = std::make_unique<HelpDialog>(sections);
  dialog->title(std::move(title));
  root.add_layer(std::move(dialog));
}

}  // namespace vesk::review::dialogs::help
