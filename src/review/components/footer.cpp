/*
 * Parses help-key specs and lays out the footer: status text on the left of a full-width line and
 * the rendered help keys on the right, with the status cropped to leave them room.
 */
#include "review/components/footer.hpp"

#include "review/theme.hpp"
#include "tuifw/fatal.hpp"

namespace vesk::review::components::footer {

using tuifw::BaseColor;
using tuifw::Color;
using tuifw::ColorStyle;
using tuifw::Style;

HelpKey HelpKey::from(std::string_view text) {
  if (text == "|") return {Separator{}};
  auto colon = text.find(':');
  // Only the first colon splits, so "a:b:c" gives key "a" and caption "b:c".
  if (colon == std::string_view::npos) tuifw::fatal("format 'key:caption'");
  return {Key{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))}};
}

tuifw::StyledString render_help_keys(const std::vector<HelpKey>& keys) {
  tuifw::StyledString out;
  bool first = true;
  // `part` puts one blank between consecutive pieces and none before the first, so a key and its
  // caption are also separated by a blank.
  auto part = [&](std::string text, Style style) {
    if (!first) out.append(" ");
    first = false;
    out.append(std::move(text), style);
  };
  for (const auto& k : keys) {
    if (const auto* key = std::get_if<HelpKey::Key>(&k.entry)) {
      part(key->key, theme::fg(tuifw::PaletteColor::Highlight));
      part(key->caption, tuifw::Effect::Dim);
    } else {
      part("|", theme::footer_separator());
    }
  }
  return out;
}

void Footer::draw(const tuifw::Printer& printer) const {
  const std::size_t w = printer.size().x;
  printer.with_color(ColorStyle::of(Color::dark(BaseColor::White), Color::dark(BaseColor::Black)),
                     [&](const tuifw::Printer& p) {
                       p.print_hline({0, 0}, w, " ");
                       const std::size_t hw = help_keys_.width();
                       // The help keys plus four columns are reserved at the right edge. With w 80
                       // and hw 30, k is 46, the blanks go at columns 47–48 and the keys start at
                       // 49. When the keys do not fit, k is 0.
                       const std::size_t k = w > hw + 4 ? w - (hw + 4) : 0;
                       // The status text never reaches past its room (column k and the "…").
                       p.cropped({k + 1, 1}).print_styled({1, 0}, text_);
                       p.print({k + 1, 0}, "  ");
                       p.print_styled({k + 3, 0}, help_keys_);
                       // The status occupies columns 1 to k, so text wider than k was cut, and the
                       // ellipsis over column k marks that.
                       if (text_.width() > k) p.with_effect(tuifw::Effect::Dim, [&](const tuifw::Printer& d) { d.print({k, 0}, "…"); });
                     });
}

}  // namespace vesk::review::components::footer
