// A dialog: one content view inside a rounded border, an optional title set into the top
// border, and an optional row of buttons under the content; the focus is on the content or
// on one button.
#pragma once

#include <optional>
#include <vector>

#include "tui/views/button.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::tui::views::dialog {

using tuifw::HAlign;
using tuifw::Margins;
using tuifw::Vec2;

struct ChildButton {
  button::Button button;
  Vec2 size;               // at the last layout: (label width, 1)
  mutable Vec2 position;   // top-left where it was last drawn; written by draw, read by events
};

class Dialog : public tuifw::View {
 public:
  // A dialog around an empty placeholder; set the real content with `content`.
  Dialog();
  static Dialog around(tuifw::BoxedView view);

  // Builders (before the dialog is shown).
  Dialog& title(std::string text);
  Dialog& title_styled(tuifw::StyledString text);
  Dialog& content(tuifw::BoxedView view);
  Dialog& button(tuifw::StyledString label, tuifw::Callback callback);
  Dialog& set_padding(std::size_t left, std::size_t right, std::size_t top, std::size_t bottom);
  Dialog& set_button_align(HAlign a);
  Dialog& set_title_align(HAlign a);

  tuifw::View& get_content() { return *content_; }
  const std::vector<ChildButton>& buttons() const { return buttons_; }
  std::vector<ChildButton>& buttons_mut() { return buttons_; }
  // The focused button, or nothing when the content has the focus.
  std::optional<std::size_t> focus() const { return focus_; }
  Vec2 content_size() const { return content_size_; }
  const Margins& padding() const { return padding_; }

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override { return invalidated_ || content_->needs_relayout(); }
  Vec2 required_size(Vec2 constraint) override;
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override { content_->call_on_any(name, cb); }
  tuifw::FocusResult focus_view(std::string_view name) override { return content_->focus_view(name); }
  tuifw::FocusResult take_focus(tuifw::Direction source) override;
  tuifw::Rect important_area(Vec2 size) const override;

 private:
  explicit Dialog(tuifw::BoxedView view);
  std::size_t h_overhead() const { return padding_.left + padding_.right + borders_.left + borders_.right; }
  std::size_t v_overhead() const { return padding_.top + padding_.bottom + borders_.top + borders_.bottom; }
  std::size_t button_row_height() const { return buttons_.empty() ? 0 : 2; }
  Vec2 content_origin() const { return {borders_.left + padding_.left, borders_.top + padding_.top}; }
  std::size_t buttons_width() const;
  // Gives the focus to button i; focus-lost goes to the content when it had the focus.
  tuifw::EventResult focus_button(std::size_t i);

  tuifw::StyledString title_;
  HAlign title_align_ = HAlign::Center;
  tuifw::BoxedView content_;
  Vec2 content_size_;
  std::vector<ChildButton> buttons_;
  Margins padding_{1, 1, 0, 0};
  Margins borders_{1, 1, 1, 1};
  std::optional<std::size_t> focus_;
  HAlign button_align_ = HAlign::Right;
  bool invalidated_ = true;
};

}  // namespace vesk::tui::views::dialog
