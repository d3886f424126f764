/*
 * Asks for a console filter text in an edit box: Enter in the box and the Apply button both go to
 * on_submit, which closes the dialog and passes the text to the console screen's set_filter.
 * filter() presets the box's text.
 */
#include "review/screens/console/filter.hpp"

#include "review/app.hpp"
#include "review/screens/console/screen.hpp"

namespace vesk::review::screens::console::filter {

using tuifw::Event;
using tuifw::EventResult;
using tuifw::Root;

FilterDialog::FilterDialog() {
  auto edit = std::make_unique<tuifw::EditView>();
  edit->set_on_submit(&FilterDialog::on_submit);
  // edit_ is taken before the edit view moves into the dialog, which then owns it.
  edit_ = edit.get();
  auto dialog = std::make_unique<tui::views::dialog::Dialog>();
  dialog->title("Filter output");
  // The edit box is fixed at 40 columns wide; its height is left free.
  dialog->content(std::make_unique<tuifw::ResizedView>(tuifw::SizeConstraint::fixed(40), tuifw::SizeConstraint::free(),
                                                       std::move(edit)));
  dialog->set_padding(2, 2, 1, 0).set_button_align(tuifw::HAlign::Center);
  dialog->button("Apply", [](Root& root) {
    // Apply reads the text from the front layer only when that layer is a FilterDialog; otherwise
    // the click does nothing.
    auto* top = root.find_layer_from_front<FilterDialog>(0);
    if (!top) return;
    const std::string text = top->text();
    on_submit(root, text);
  });
  dialog->button("Cancel", app::pop_layer());
  padded_ = tuifw::PaddedView::lrtb(1, 1, 0, 0, std::move(dialog));
}

FilterDialog& FilterDialog::filter(std::string text) {
  edit_->set_content(std::move(text));
  return *this;
}

void FilterDialog::on_submit(Root& root, const std::string& text) {
  const std::string kept = text;  // the dialog that holds `text` is dropped first
  (void)root.pop_layer();
  app::App::with_screen<screen::ConsoleScreen>(root, app::AppScreen::Console,
                                              [&](screen::ConsoleScreen& s) { s.set_filter(kept); });
}

EventResult FilterDialog::on_event(const Event& event) {
  if (event.is_char(U'q') || event.is_char(U'Q') || event.is_key(tuifw::Key::Esc))
    return EventResult::consumed(app::pop_layer());
  return EventResult::consumed().and_then(padded_->on_event(event));
}

}  // namespace vesk::review::screens::console::filter
