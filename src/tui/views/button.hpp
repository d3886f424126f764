// The push button of dialogs: a label with one blank on each side, fired by Enter or by a
// left-button release over the label.
#pragma once

#include <memory>

#include "tuifw/text.hpp"
#include "tuifw/view.hpp"

namespace vesk::tui::views::button {

using tuifw::Vec2;

class Button : public tuifw::View {
 public:
  Button(tuifw::StyledString label, tuifw::Callback callback);

  const tuifw::StyledString& label() const { return label_; }
  std::size_t label_width() const { return label_.width(); }
  // Shared: a copy of the callback runs even after the button is gone.
  std::shared_ptr<const tuifw::Callback> callback() const { return callback_; }
  Vec2 last_size() const { return last_size_; }

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override { last_size_ = size; }
  bool needs_relayout() const override { return false; }
  Vec2 required_size(Vec2) override { return {label_width(), 1}; }
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  tuifw::FocusResult take_focus(tuifw::Direction) override { return tuifw::EventResult::consumed(); }

 private:
  tuifw::StyledString label_;
  std::shared_ptr<const tuifw::Callback> callback_;
  Vec2 last_size_;
};

}  // namespace vesk::tui::views::button
