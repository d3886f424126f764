// A view of styled text, wrapped to its width (on by default) and aligned.
#pragma once

#include "tuifw/text.hpp"
#include "tuifw/view.hpp"

namespace vesk::tuifw {

class TextView : public View {
 public:
  explicit TextView(StyledString content = {}) : content_(std::move(content)) { content_.shrink_to_fit(); }
  // Its rows borrow from its content: it stays where it was made.
  TextView(const TextView&) = delete;
  TextView& operator=(const TextView&) = delete;

  void set_content(StyledString content);
  const StyledString& content() const { return content_; }
  TextView& h_align(HAlign a) { h_ = a; return *this; }
  TextView& v_align(VAlign a) { v_ = a; return *this; }
  TextView& center() { h_ = HAlign::Center; v_ = VAlign::Center; return *this; }
  TextView& no_wrap() { wrap_ = false; forget_wrapping(); invalidated_ = true; return *this; }
  // A style laid over the printer's for the whole text.
  TextView& style(Style s) { style_ = s; return *this; }

  void draw(const Printer& printer) const override;
  // Wraps for the width laid out at (or takes the wrapping a size request made for it); the
  // view draws that wrapping until the next layout, whatever widths it is asked about meanwhile.
  void layout(Vec2 size) override;
  bool needs_relayout() const override { return invalidated_; }
  Vec2 required_size(Vec2 constraint) override;

 private:
  // One wrapping of the content: its rows (borrowed from it), the widest of them, and the width it was made for.
  struct Wrapping {
    std::vector<StyledLine> rows;
    std::size_t rows_width = 0;
    std::size_t width = 0;
    bool valid = false;
  };
  // The wrapping for the width of the last layout, which is drawn, and the one for the last
  // other width asked about (a scroll view asks at two widths every frame, without and with its
  // bar). Made when the view is first measured, so a view that is never shown (inside a closed
  // section) holds no more than its content.
  struct Wrappings {
    Wrapping laid;
    Wrapping measured;
    bool laid_out = false;  // since the content was set
  };

  bool serves(const Wrapping& w, std::size_t width) const { return w.valid && (!wrap_ || w.width == width); }
  void wrap_into(Wrapping& w, std::size_t width);
  void forget_wrapping();

  StyledString content_;
  Style style_;
  HAlign h_ = HAlign::Left;
  VAlign v_ = VAlign::Top;
  bool wrap_ = true;
  bool invalidated_ = true;
  std::unique_ptr<Wrappings> wrappings_;
};

}  // namespace vesk::tuifw
