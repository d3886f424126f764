// A dark red band with a centred message, two columns in from each side: the warning that
// a log did not end successfully.
#pragma once

#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::components::banner {

class Banner : public tuifw::ViewWrapper {
 public:
  explicit Banner(tuifw::StyledString text = {});

  void set_text(tuifw::StyledString text) { text_->set_content(std::move(text)); }
  const tuifw::StyledString& text() const { return text_->content(); }

  void draw(const tuifw::Printer& printer) const override;
  tuifw::FocusResult take_focus(tuifw::Direction) override { return std::nullopt; }

 protected:
  tuifw::View& inner() override { return padded_; }
  const tuifw::View& inner() const override { return padded_; }

 private:
  tuifw::TextView* text_;
  tuifw::PaddedView padded_;
};

}  // namespace vesk::review::components::banner
