/*
 * Builds a labelled value into an inner text view on each set_value call; the other view calls go
 * straight to that text view, so drawing shows whatever set_value last built.
 */
#include "review/components/value.hpp"

#include "review/theme.hpp"

namespace vesk::review::components::value {

void ValueView::set_value(const std::string& value) {
  if (value.empty()) {
    text_.set_content({});
    return;
  }
  using tuifw::BaseColor;
  using tuifw::Color;
  const tuifw::Style dim_on_black(theme::bg(Color::dark(BaseColor::Black)), tuifw::Effect::Dim);
  const tuifw::Style on_black(theme::bg(Color::dark(BaseColor::Black)));
  tuifw::StyledString s;
  s.append(" " + label_ + " ", dim_on_black);
  s.append(value, on_black);
  s.append(" ", dim_on_black);
  text_.set_content(std::move(s));
}

}  // namespace vesk::review::components::value
