/*
 * Turns a Style into SGR escape sequences around text, and decides whether colour and Unicode
 * glyphs are used. apply always emits the sequences. paint, the shorthands and glyph consult
 * decisions that are read from the environment once, on first unforced use. force_colors and
 * force_unicode override those decisions through atomics, and passing nothing returns to them.
 */
#include "term/style.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace vesk::term {

namespace {

// Relies on Color's declaration order, Black 0 through White 7, so a Red foreground is 31, or 91
// when bright.
int color_index(Color c) { return static_cast<int>(c); }

// Forced decisions: -1 follow the rule, 0 off, 1 on.
std::atomic<int> forced_colors{-1};
std::atomic<int> forced_unicode{-1};

}  // namespace

std::string Style::apply(std::string_view text) const {
  if (is_plain()) return std::string(text);
  std::string open, close;
  auto sgr = [](std::string& s, int code) { s += "\x1b[" + std::to_string(code) + "m"; };
  if (bold) sgr(open, 1);
  if (dim) sgr(open, 2);
  if (italic) sgr(open, 3);
  if (strike) sgr(open, 9);
  if (fg) sgr(open, (fg_bright ? 90 : 30) + color_index(*fg));
  if (bg) sgr(open, (bg_bright ? 100 : 40) + color_index(*bg));
  // Closing sequences reset only what was opened, innermost first.
  if (bg) sgr(close, 49);
  if (fg) sgr(close, 39);
  if (strike) sgr(close, 29);
  if (italic) sgr(close, 23);
  // Bold and dim share reset code 22, so one sequence closes both.
  if (bold || dim) sgr(close, 22);
  std::string out;
  out.reserve(open.size() + text.size() + close.size());
  out += open;
  out += text;
  out += close;
  return out;
}

std::string Style::paint(std::string_view text) const {
  return colors_enabled() ? apply(text) : std::string(text);
}

Style plain() { return {}; }
Style dim() { return {.dim = true}; }
Style bold() { return {.bold = true}; }
Style italic() { return {.italic = true}; }
Style fg(Color c) { return {.fg = c}; }
Style bright(Color c) { return {.fg = c, .fg_bright = true}; }
Style on(Color c) { return {.bg = c}; }

std::string dim(std::string_view text) { return dim().paint(text); }
std::string bold(std::string_view text) { return bold().paint(text); }
std::string italic(std::string_view text) { return italic().paint(text); }

bool color_enabled_for(bool is_terminal,
                       std::optional<std::string> (*getenv)(const char* name)) {
  // This is checked before the terminal test, so forcing works when output is piped. An empty
  // CLICOLOR_FORCE also counts as set, since it is not "0".
  if (auto force = getenv("CLICOLOR_FORCE"); force && *force != "0") return true;
  if (!is_terminal) return false;
  // NO_COLOR counts when set to any value, even an empty one.
  if (getenv("NO_COLOR")) return false;
  auto term = getenv("TERM");
  if (!term || *term == "dumb") return false;
  if (auto cli = getenv("CLICOLOR"); cli && *cli == "0") return false;
  return true;
}

std::optional<std::string> env_var(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

bool colors_enabled() {
  int forced = forced_colors.load();
  if (forced >= 0) return forced == 1;
  // The function-local static is initialised on the first unforced call only. Later changes to the
  // environment or to standard output are not seen.
  static const bool decided = color_enabled_for(isatty(STDOUT_FILENO) == 1, env_var);
  return decided;
}

void force_colors(std::optional<bool> enabled) {
  forced_colors = enabled ? (*enabled ? 1 : 0) : -1;
}

namespace {

bool unicode_by_environment() {
  if (auto t = env_var("TERM"); t && *t == "linux") return false;
  // The first of these that is set and non-empty decides alone. For example, LC_ALL=C gives false
  // even when LANG names UTF-8.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    auto v = env_var(name);
    if (!v || v->empty()) continue;
    std::string lower = *v;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  // No locale set at all: assume a modern terminal.
  return true;
}

}  // namespace

bool unicode_enabled() {
  int forced = forced_unicode.load();
  if (forced >= 0) return forced == 1;
  static const bool decided = unicode_by_environment();
  return decided;
}

void force_unicode(std::optional<bool> enabled) {
  forced_unicode = enabled ? (*enabled ? 1 : 0) : -1;
}

std::string_view glyph(std::string_view fancy, std::string_view fallback) {
  return unicode_enabled() ? fancy : fallback;
}

}  // namespace vesk::term
