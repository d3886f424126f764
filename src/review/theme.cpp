/*
 * Builds the review interface's theme from the terminal's defaults and defines the named styles of
 * the sample page and its panels, each a fixed colour choice.
 */
#include "review/theme.hpp"

namespace vesk::review::theme {

tuifw::Theme theme() {
  tuifw::Theme t = tuifw::Theme::terminal_default();
  t.shadow = false;
  t[tuifw::PaletteColor::Highlight] = tuifw::Color::light(tuifw::BaseColor::Blue);
  return t;
}

using tuifw::BaseColor;
using tuifw::Color;
using tuifw::ColorStyle;
using tuifw::Effect;
using tuifw::Style;

Style correct() { return fg(Color::light(BaseColor::Cyan)); }
Style incorrect() { return fg(Color::dark(BaseColor::Red)); }
Style answer(std::string_view verdict) {
  // Only the exact texts "C" and "I" are matched; any other verdict, lower case included, gets
  // dark white.
  if (verdict == "C") return correct();
  if (verdict == "I") return incorrect();
  return fg(Color::dark(BaseColor::White));
}
Style target() { return fg(Color::light(BaseColor::Cyan)); }
Style error_message() { return Style(fg(Color::light(BaseColor::Red)), Effect::Bold); }
Style task_name() { return fg(Color::light(BaseColor::Yellow)); }
Style sample_id() { return fg(Color::dark(BaseColor::Yellow)); }

PanelStyles section_panel() {
  const Color black = Color::dark(BaseColor::Black);
  // The border is black on black, the same as the inside's background, so it does not stand out
  // until focused.
  return {ColorStyle::of(Color::dark(BaseColor::White), black), ColorStyle::of(black, black),
          Style(ColorStyle::of(Color::dark(BaseColor::Yellow), black), Effect::Dim)};
}

PanelStyles message_panel() {
  const Color grey = Color::light(BaseColor::Black);
  // The border uses the grey of the background in both colours.
  return {bg(grey), ColorStyle::of(grey, grey),
          Style(ColorStyle::of(Color::dark(BaseColor::Yellow), grey), Effect::Dim)};
}

}  // namespace vesk::review::theme
