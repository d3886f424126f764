// Terminal styles (ANSI select-graphic-rendition) and the decision whether styles reach
// the terminal at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::term {

enum class Color { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

// A foreground and background colour (each optionally bright) and text attributes.
struct Style {
  std::optional<Color> fg = std::nullopt;
  bool fg_bright = false;
  std::optional<Color> bg = std::nullopt;
  bool bg_bright = false;
  bool bold = false;
  bool dim = false;
  bool italic = false;
  bool strike = false;

  bool is_plain() const {
    return !fg && !bg && !bold && !dim && !italic && !strike;
  }
  bool operator==(const Style&) const = default;

  // The text between the style's opening and closing sequences, always; a plain style
  // returns the text unchanged. Used where styles are written whether or not the output
  // is a terminal (tables).
  std::string apply(std::string_view text) const;
  // Like `apply` when colour is enabled for standard output, else the text unchanged.
  std::string paint(std::string_view text) const;
};

// Named styles.
Style plain();
Style dim();
Style bold();
Style italic();
Style fg(Color c);
Style bright(Color c);
Style on(Color c);  // background colour

// Shorthands that paint (styles only when colour is enabled for standard output).
std::string dim(std::string_view text);
std::string bold(std::string_view text);
std::string italic(std::string_view text);

// Whether colour is enabled for a stream, given whether it is a terminal and a lookup of
// environment variables (none for an unset variable): on for a terminal unless NO_COLOR is
// set, TERM is unset or "dumb", or CLICOLOR is "0"; CLICOLOR_FORCE set to anything but "0"
// turns it on regardless.
bool color_enabled_for(bool is_terminal,
                       std::optional<std::string> (*getenv)(const char* name));

// The decision for standard output, made once per process (or as forced below).
bool colors_enabled();
// Forces the decision (tests and helper programs); std::nullopt returns to the rule.
void force_colors(std::optional<bool> enabled);

// Whether the terminal can show the box-drawing and symbol glyphs of the prompts: not on
// the Linux console (TERM "linux") nor under a locale that is not UTF-8.
bool unicode_enabled();
void force_unicode(std::optional<bool> enabled);

// The glyph, or its plain fallback when the terminal cannot show it.
std::string_view glyph(std::string_view fancy, std::string_view fallback);

// Environment lookup used by the decisions above: the variable's value or none.
std::optional<std::string> env_var(const char* name);

}  // namespace vesk::term
