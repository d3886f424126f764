// A view of styled text, wrapped to its width (on by default) and aligned.
#pragma once

#include "tuifw/text.hpp"
#include "tuifw/view.hpp"

namespace vesk::tuifw {

class TextView : public View {
 public:
  explicit TextView(StyledString content = {}) : content_(std::move(content)) {}

  void set_content(StyledString content);
  const StyledString& content() const { return content_; }
  TextView& h_align(HAlign a) { h_ = a; return *this; }
  TextView& v_align(VAlign a) { v_ = a; return *this; }
  TextView& center() { h_ = HAlign::Center; v_ = VAlign::Center; return *this; }
  TextView& no_wrap() { wrap_ = false; cache_valid_ = false; previous_.valid = false; invalidated_ = true; return *this; }
  // A style laid over the printer's for the whole text.
  TextView& style(Style s) { style_ = s; return *this; }

  void draw(const Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override { return invalidated_; }
  Vec2 required_size(Vec2 constraint) override;

 private:
  const std::vector<StyledLine>& rows_for(std::size_t width);

  StyledString content_;
  HAlign h_ = HAlign::Left;
  VAlign v_ = VAlign::Top;
  bool wrap_ = true;
  Style style_;
  bool invalidated_ = true;
  // The rows wrapped at cached_width_, and the widest of them.
  std::vector<StyledLine> rows_;
  std::size_t rows_width_ = 0;
  std::size_t cached_width_ = static_cast<std::size_t>(-1);
  bool cache_valid_ = false;
  // The wrapping before the current one.
  struct Wrapping {
    std::vector<StyledLine> rows;
    std::size_t rows_width = 0;
    std::size_t width = 0;
    bool valid = false;
  } previous_;
};

}  // namespace vesk::tuifw
