// The one-row title bar at the top of a screen, the title centred, dark black on dark white.
#pragma once

#include "tuifw/views/text_view.hpp"

namespace vesk::review::components::header {

class Header : public tuifw::View {
 public:
  explicit Header(tuifw::StyledString title = {});

  void set_title(tuifw::StyledString title) { text_.set_content(std::move(title)); }
  const tuifw::StyledString& title() const { return text_.content(); }

  void draw(const tuifw::Printer& printer) const override;
  void layout(tuifw::Vec2 size) override { text_.layout(size); }
  bool needs_relayout() const override { return text_.needs_relayout(); }
  tuifw::Vec2 required_size(tuifw::Vec2 constraint) override { return text_.required_size(constraint); }

 private:
  tuifw::TextView text_;
};

}  // namespace vesk::review::components::header
