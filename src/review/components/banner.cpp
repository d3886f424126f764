/*
 * Draws the banner by clearing its whole area in dark red and then drawing the padded, centred
 * text over it.
 */
#include "review/components/banner.hpp"

#include "review/theme.hpp"

namespace vesk::review::components::banner {

namespace {
std::unique_ptr<tuifw::TextView> centred(tuifw::StyledString text, tuifw::TextView*& out) {
  auto v = std::make_unique<tuifw::TextView>(std::move(text));
  v->center();
  out = v.get();
  return v;
}
}  // namespace

// `centred` stores the text view's address in `text_` before ownership moves into `padded_`, so
// `set_text` and `text` reach the view the padding owns.
Banner::Banner(tuifw::StyledString text) : padded_(tuifw::Margins{2, 2, 0, 0}, centred(std::move(text), text_)) {}

void Banner::draw(const tuifw::Printer& printer) const {
  printer.with_color(theme::bg(tuifw::Color::dark(tuifw::BaseColor::Red)),
                     [&](const tuifw::Printer& p) {
                       p.clear();
                       padded_.draw(p);
                     });
}

}  // namespace vesk::review::components::banner
