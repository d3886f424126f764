/*
 * Supplies the default drawing of every theme operation and holds the process-wide theme. A prompt
 * state picks the bar colour and the symbol, and the format operations build their lines from
 * those pieces and the frame glyphs. The theme sits in a function-local static slot guarded by a
 * shared mutex. set_theme takes that mutex exclusively to replace the theme, and each ThemeRef
 * holds it shared for its whole life, so a theme is never replaced while anyone is drawing with
 * it.
 */
#include "prompt/theme.hpp"

#include <mutex>
#include <vector>

#include "util/util.hpp"

namespace vesk::prompt {

using term::Color;
using term::Style;

std::string_view bar() { return term::glyph("│", "|"); }
std::string_view bar_end() { return term::glyph("└", "—"); }
std::string_view bar_start() { return term::glyph("┌", "T"); }

namespace {

// Gray is the bright form of black, used for submitted bars and for the frame of intros, outros
// and log lines.
Style gray() { return term::bright(Color::Black); }

}  // namespace

// Submit breaks out of the switch to the gray return, so a finished prompt's bars fade while the
// other three states keep a colour.
Style Theme::bar_color(const State& state) const {
  switch (state.kind) {
    case State::Kind::Active: return term::fg(Color::Cyan);
    case State::Kind::Error: return term::fg(Color::Yellow);
    case State::Kind::Cancel: return term::fg(Color::Red);
    case State::Kind::Submit: break;
  }
  return gray();
}

std::string Theme::state_symbol(const State& state) const {
  switch (state.kind) {
    case State::Kind::Active: return term::fg(Color::Cyan).paint(term::glyph("◆", "*"));
    case State::Kind::Error: return term::fg(Color::Yellow).paint(term::glyph("▲", "!"));
    case State::Kind::Cancel: return term::fg(Color::Red).paint(term::glyph("■", "x"));
    case State::Kind::Submit: break;
  }
  return term::fg(Color::Green).paint(term::glyph("◇", "o"));
}

std::string Theme::radio_symbol(const State& state, bool active) const {
  // A cancelled prompt shows no active marker: every item falls back to the dim empty circle.
  if (active && !state.is(State::Kind::Cancel)) return term::fg(Color::Green).paint(term::glyph("●", ">"));
  return term::dim().paint(term::glyph("○", " "));
}

std::string Theme::checkbox_symbol(const State& state, bool selected, bool active) const {
  (void)state;
  // Selection is checked before the cursor, so a selected item under the cursor still shows the
  // green filled box.
  if (selected) return term::fg(Color::Green).paint(term::glyph("◼", "[x]"));
  if (active) return term::fg(Color::Cyan).paint(term::glyph("◻", "[ ]"));
  return term::dim().paint(term::glyph("◻", "[ ]"));
}

Style Theme::checkbox_style(const State& state, bool selected, bool active) const {
  (void)state;
  (void)selected;
  // Only the cursor decides the label style; state and selection are ignored.
  return active ? Style{} : term::dim();
}

Style Theme::input_style(const State& state) const {
  Style s;
  if (state.is(State::Kind::Submit)) s.dim = true;
  // State has one kind, so at most one of these applies: Submit only dims, while Cancel dims and
  // strikes through.
  if (state.is(State::Kind::Cancel)) s.dim = s.strike = true;
  return s;
}

Style Theme::placeholder_style(const State&) const { return term::dim(); }

std::string Theme::format_intro(std::string_view title) const {
  Style g = gray();
  // Gives two lines: the start glyph with the title, then a bare bar that joins the first prompt
  // below.
  return g.paint(bar_start()) + "  " + std::string(title) + "\n" + g.paint(bar()) + "\n";
}

std::string Theme::format_outro(std::string_view message) const {
  return gray().paint(bar_end()) + "  " + std::string(message) + "\n";
}

std::string Theme::format_outro_cancel(std::string_view message) const {
  return gray().paint(bar_end()) + "  " + term::fg(Color::Red).paint(message) + "\n";
}

std::string Theme::format_header(const State& state, std::string_view prompt) const {
  std::string out;
  bool first = true;
  for (auto line : util::split_lines(prompt)) {
    // The first line gets the state symbol, and each further line gets a bar in the state's
    // colour, so a two-line question hangs under its symbol.
    out += first ? state_symbol(state) : bar_color(state).paint(bar());
    out += "  ";
    out += line;
    out += "\n";
    first = false;
  }
  return out;
}

std::string Theme::format_footer(const State& state) const {
  return format_footer_with_message(state, "");
}

std::string Theme::format_footer_with_message(const State& state, std::string_view message) const {
  std::string text;
  switch (state.kind) {
    // With an empty message, as format_footer passes, the Active footer is the end glyph followed
    // by two spaces.
    case State::Kind::Active: text = std::string(bar_end()) + "  " + std::string(message); break;
    case State::Kind::Error: text = std::string(bar_end()) + "  " + state.error; break;
    case State::Kind::Cancel: text = std::string(bar_end()) + "  Operation cancelled."; break;
    // Submit closes nothing, so its footer is a plain bar that keeps the frame running into the
    // next prompt.
    case State::Kind::Submit: text = std::string(bar()); break;
  }
  // The whole footer, message or error included, is painted in the bar colour.
  return bar_color(state).paint(text) + "\n";
}

std::string Theme::format_log(std::string_view text, std::string_view symbol) const {
  Style g = gray();
  std::string out;
  bool first = true;
  for (auto line : util::split_lines(text)) {
    out += first ? std::string(symbol) : g.paint(bar());
    // Empty lines get no two-space pad, so they end in the bar alone.
    if (!line.empty()) {
      out += "  ";
      out += line;
    }
    out += "\n";
    first = false;
  }
  // The trailing bar line keeps the frame continuous below each message.
  out += g.paint(bar()) + "\n";
  return out;
}

std::string Theme::spinner_chars() const {
  // Both forms hold five graphemes, so the plain fallback cycles through the same number of
  // frames.
  return std::string(term::glyph("◒◐◓◑◇", "|/-\\*"));
}

namespace {

// Function-local statics are built on first use, so any caller reaches an initialised mutex and
// slot.
std::shared_mutex& slot_mutex() {
  static std::shared_mutex m;
  return m;
}

std::unique_ptr<Theme>& slot() {
  // Starts out holding a default Theme, so a ThemeRef taken before any set_theme call finds a
  // theme.
  static std::unique_ptr<Theme> theme = std::make_unique<Theme>();
  return theme;
}

}  // namespace

void set_theme(std::unique_ptr<Theme> theme) {
  // Waits until every ThemeRef has released its shared lock, so a thread that still holds a
  // ThemeRef must not call this.
  std::unique_lock lock(slot_mutex());
  slot() = std::move(theme);
}

// lock_ is declared before theme_, so the pointer is read under the shared lock and stays valid
// for the ThemeRef's whole life.
ThemeRef::ThemeRef() : lock_(slot_mutex()), theme_(slot().get()) {}

}  // namespace vesk::prompt
