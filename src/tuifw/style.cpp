/*
 * Names concrete colours for display and turns a style into the concrete style of a cell: palette
 * roles are looked up in the theme, inherited colours come from the base cell style, and effects
 * add to the base's.
 */
#include "tuifw/style.hpp"

namespace vesk::tuifw {

namespace {
const char* const kNames[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
}

std::string to_string(Color c) {
  switch (c.kind) {
    case Color::Kind::TerminalDefault: return "default";
    // kNames follows the order of BaseColor, so the enum's value indexes it.
    case Color::Kind::Dark: return std::string("dark ") + kNames[static_cast<int>(c.base)];
    case Color::Kind::Light: return std::string("light ") + kNames[static_cast<int>(c.base)];
  }
  // Reached only for a kind value outside the enum.
  return "?";
}

Theme Theme::terminal_default() { return Theme{}; }

namespace {
Color resolve_color(const ColorType& t, Color base, const Theme& theme) {
  switch (t.kind) {
    case ColorType::Kind::Inherit: return base;
    case ColorType::Kind::Palette: return theme[t.palette];
    case ColorType::Kind::Direct: return t.color;
  }
  return base;
}
}  // namespace

CellStyle resolve(const Style& style, const CellStyle& base, const Theme& theme) {
  // Effects only accumulate: a style cannot remove an effect its base has.
  return CellStyle{resolve_color(style.color.front, base.front, theme),
                   resolve_color(style.color.back, base.back, theme), base.effects | style.effects};
}

}  // namespace vesk::tuifw
