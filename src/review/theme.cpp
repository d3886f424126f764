#include "review/theme.hpp"

namespace vesk::review::theme {

tuifw::Theme theme() {
  tuifw::Theme t = tuifw::Theme::terminal_default();
  t.shadow = false;
  t[tuifw::PaletteColor::Highlight] = tuifw::Color::light(tuifw::BaseColor::Blue);
  return t;
}

}  // namespace vesk::review::theme
