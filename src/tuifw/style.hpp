// Colours, effects and styles, the theme's palette, and the concrete style of a cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace vesk::tuifw {

enum class BaseColor : std::uint8_t { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

// A concrete colour: the terminal's default, or one of the eight base colours in its dark
// (normal) or light (bright) series.
struct Color {
  enum class Kind : std::uint8_t { TerminalDefault, Dark, Light };
  Kind kind = Kind::TerminalDefault;
  BaseColor base = BaseColor::Black;

  static constexpr Color terminal_default() { return {}; }
  static constexpr Color dark(BaseColor c) { return {Kind::Dark, c}; }
  static constexpr Color light(BaseColor c) { return {Kind::Light, c}; }
  friend constexpr bool operator==(Color a, Color b) {
    return a.kind == b.kind && (a.kind == Kind::TerminalDefault || a.base == b.base);
  }
};

std::string to_string(Color c);
inline std::ostream& operator<<(std::ostream& os, Color c) { return os << to_string(c); }

// The roles of the theme's palette.
enum class PaletteColor : std::uint8_t {
  Background,
  Shadow,
  View,
  Primary,
  Secondary,
  Tertiary,
  TitlePrimary,
  TitleSecondary,
  Highlight,
  HighlightInactive,
  HighlightText,
  Count_,
};

// A colour as a style names it: inherited from the enclosing style, a palette role, or direct.
struct ColorType {
  enum class Kind : std::uint8_t { Inherit, Palette, Direct };
  Kind kind = Kind::Inherit;
  PaletteColor palette = PaletteColor::Primary;
  Color color;

  static constexpr ColorType inherit() { return {}; }
  static constexpr ColorType of(PaletteColor p) { return {Kind::Palette, p, {}}; }
  static constexpr ColorType of(Color c) { return {Kind::Direct, PaletteColor::Primary, c}; }
  friend constexpr bool operator==(const ColorType& a, const ColorType& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Palette) return a.palette == b.palette;
    if (a.kind == Kind::Direct) return a.color == b.color;
    return true;
  }
};

// A text colour and a background colour.
struct ColorStyle {
  ColorType front;
  ColorType back;

  static constexpr ColorStyle inherit() { return {}; }
  static constexpr ColorStyle front_only(ColorType f) { return {f, ColorType::inherit()}; }
  static constexpr ColorStyle back_only(ColorType b) { return {ColorType::inherit(), b}; }
  static constexpr ColorStyle of(Color f, Color b) { return {ColorType::of(f), ColorType::of(b)}; }
  friend constexpr bool operator==(const ColorStyle&, const ColorStyle&) = default;
};

// Text effects, as a bit set.
enum class Effect : std::uint8_t { Dim = 1, Italic = 2, Bold = 4, Underline = 8, Reverse = 16 };

struct Effects {
  std::uint8_t bits = 0;
  constexpr Effects() = default;
  constexpr Effects(Effect e) : bits(static_cast<std::uint8_t>(e)) {}
  constexpr bool has(Effect e) const { return bits & static_cast<std::uint8_t>(e); }
  constexpr Effects operator|(Effects o) const {
    Effects r;
    r.bits = bits | o.bits;
    return r;
  }
  friend constexpr bool operator==(Effects, Effects) = default;
};
constexpr Effects operator|(Effect a, Effect b) { return Effects(a) | Effects(b); }

// A style: colours (each possibly inherited) and effects, which add to the enclosing ones.
struct Style {
  ColorStyle color;
  Effects effects;

  constexpr Style() = default;
  constexpr Style(ColorStyle c) : color(c) {}
  constexpr Style(Effects e) : effects(e) {}
  constexpr Style(Effect e) : effects(e) {}
  constexpr Style(ColorStyle c, Effects e) : color(c), effects(e) {}

  static constexpr Style none() { return {}; }
  // The palette styles of the theme.
  static constexpr Style primary() {
    return ColorStyle{ColorType::of(PaletteColor::Primary), ColorType::of(PaletteColor::View)};
  }
  static constexpr Style tertiary() {
    return ColorStyle{ColorType::of(PaletteColor::Tertiary), ColorType::of(PaletteColor::View)};
  }
  static constexpr Style title_primary() {
    return ColorStyle{ColorType::of(PaletteColor::TitlePrimary), ColorType::of(PaletteColor::View)};
  }
  static constexpr Style highlight() {
    return ColorStyle{ColorType::of(PaletteColor::HighlightText), ColorType::of(PaletteColor::Highlight)};
  }
  static constexpr Style highlight_inactive() {
    return ColorStyle{ColorType::of(PaletteColor::HighlightText),
                      ColorType::of(PaletteColor::HighlightInactive)};
  }
  static constexpr Style view() {
    return ColorStyle{ColorType::of(PaletteColor::Primary), ColorType::of(PaletteColor::View)};
  }
  // This style laid over `base`: colours that are not inherited replace base's; effects add.
  constexpr Style over(const Style& base) const {
    Style r = base;
    if (color.front.kind != ColorType::Kind::Inherit) r.color.front = color.front;
    if (color.back.kind != ColorType::Kind::Inherit) r.color.back = color.back;
    r.effects = base.effects | effects;
    return r;
  }
  friend constexpr bool operator==(const Style&, const Style&) = default;
};

enum class BorderStyle { None, Simple, Outset };

// The theme: a palette of concrete colours, the border style and the shadow flag.
struct Theme {
  std::array<Color, static_cast<std::size_t>(PaletteColor::Count_)> palette{};
  BorderStyle borders = BorderStyle::Simple;
  bool shadow = false;

  // Every palette colour is the terminal's default; simple borders; no shadow.
  static Theme terminal_default();
  Color operator[](PaletteColor p) const { return palette[static_cast<std::size_t>(p)]; }
  Color& operator[](PaletteColor p) { return palette[static_cast<std::size_t>(p)]; }
};

// The concrete style of one drawn cell.
struct CellStyle {
  Color front;
  Color back;
  Effects effects;
  friend constexpr bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Resolves `style` over the concrete style `base` with the theme's palette.
CellStyle resolve(const Style& style, const CellStyle& base, const Theme& theme);

}  // namespace vesk::tuifw
