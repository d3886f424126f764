/*
 * Draws a screen with a centred title bar on its top row and a text view below it, laid out two
 * cells smaller than the screen in each direction.
 */
#include "review/screens/placeholder.hpp"

namespace vesk::review::screens::placeholder {

PlaceholderScreen::PlaceholderScreen(std::string title, std::string text)
    : title_(std::move(title)), text_(tuifw::StyledString(std::move(text))) {}

void PlaceholderScreen::layout(tuifw::Vec2 size) {
  // The text is measured before layout, at the same reduced size.
  text_.required_size(size - tuifw::Vec2{2, 2});
  text_.layout(size - tuifw::Vec2{2, 2});
}

void PlaceholderScreen::draw(const tuifw::Printer& printer) const {
  using namespace tuifw;
  printer.with_color(ColorStyle::of(Color::dark(BaseColor::Black), Color::dark(BaseColor::White)),
                     [&](const Printer& p) {
                       // The whole top row is filled first, so the bar spans the full width, not
                       // just the title.
                       p.print_hline({0, 0}, p.size().x, " ");
                       p.print({align_offset(HAlign::Center, display_width(title_), p.size().x), 0}, title_);
                     });
  // The text starts one column in and on the third row, leaving a blank row under the title.
  text_.draw(printer.offset({1, 2}));
}

}  // namespace vesk::review::screens::placeholder
