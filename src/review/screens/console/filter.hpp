// The console's filter dialog: one 40-column text field titled "Filter output", with the
// buttons Apply and Cancel. Enter or Apply puts the text in force as typed (an empty text
// shows every record again); q, Q and Esc close the dialog, so they cannot be typed.
#pragma once

#include <memory>
#include <string>

#include "tui/views/dialog.hpp"
#include "tuifw/views/edit_view.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::console::filter {

class FilterDialog : public tuifw::ViewWrapper {
 public:
  // The dialog with an empty field.
  FilterDialog();

  // Puts `text` into the field, replacing what it held.
  FilterDialog& filter(std::string text);
  const std::string& text() const { return edit_->content(); }

  tuifw::EventResult on_event(const tuifw::Event& event) override;

  // Closes the dialog (the top layer) and puts `text` in force on the console.
  static void on_submit(tuifw::Root& root, const std::string& text);

 protected:
  tuifw::View& inner() override { return *padded_; }
  const tuifw::View& inner() const override { return *padded_; }

 private:
  tuifw::EditView* edit_ = nullptr;  // owned by padded_
  std::unique_ptr<tuifw::PaddedView> padded_;
};

}  // namespace vesk::review::screens::console::filter
