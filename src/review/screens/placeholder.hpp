// A stand-in screen: a title bar and a line of text, with the screen's keys. The real
// screens replace it.
#pragma once

#include <string>

#include "tuifw/text.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::placeholder {

class PlaceholderScreen : public tuifw::View {
 public:
  PlaceholderScreen(std::string title, std::string text);

  void draw(const tuifw::Printer& printer) const override;
  void layout(tuifw::Vec2 size) override;
  tuifw::Vec2 required_size(tuifw::Vec2 constraint) override { return constraint; }
  tuifw::FocusResult take_focus(tuifw::Direction) override { return tuifw::EventResult::consumed(); }

 private:
  std::string title_;
  tuifw::TextView text_;
};

}  // namespace vesk::review::screens::placeholder
