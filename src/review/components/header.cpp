/*
 * Builds the title bar from a text view centred at construction; drawing clears the whole bar in
 * dark black on dark white, then draws the title over it.
 */
#include "review/components/header.hpp"

namespace vesk::review::components::header {

using tuifw::BaseColor;
using tuifw::Color;

Header::Header(tuifw::StyledString title) : text_(std::move(title)) { text_.center(); }

void Header::draw(const tuifw::Printer& printer) const {
  printer.with_color(tuifw::ColorStyle::of(Color::dark(BaseColor::Black), Color::dark(BaseColor::White)),
                     [&](const tuifw::Printer& p) {
                       p.clear();
                       text_.draw(p);
                     });
}

}  // namespace vesk::review::components::header
