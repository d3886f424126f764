/*
 * Supplies the prompt library's look. Closed prompts and inactive checkbox items are dimmed, the
 * footer's text and colour follow the prompt's state, and the spinner frames switch to ASCII when
 * Unicode glyphs are off. init installs an instance as the library's theme.
 */
#include "theme/theme.hpp"

#include <memory>

namespace vesk::theme {

using prompt::State;
using term::Style;

Style CliTheme::checkbox_style(const State& state, bool selected, bool active) const {
  bool closed = state.is(State::Kind::Submit) || state.is(State::Kind::Cancel);
  // Once a prompt is submitted or cancelled, its selected items are dimmed even when active. Its
  // unselected items follow the same rules as in an open prompt.
  if (closed && selected) return term::dim();
  if (active) return {};
  return term::dim();
}

Style CliTheme::input_style(const State& state) const {
  if (state.is(State::Kind::Submit) || state.is(State::Kind::Cancel)) return term::dim();
  return {};
}

std::string CliTheme::format_footer_with_message(const State& state, std::string_view message) const {
  std::string text;
  Style style;
  switch (state.kind) {
    case State::Kind::Active:
      text = std::string(prompt::bar_end()) + "  " + std::string(message);
      style = term::fg(term::Color::Cyan);
      break;
    case State::Kind::Error:
      text = std::string(prompt::bar_end()) + "  " + state.error;
      style = term::fg(term::Color::Yellow);
      break;
    case State::Kind::Cancel:
      text = std::string(prompt::bar()) + "\n" + std::string(prompt::bar_end()) + "  Canceled";
      style = term::fg(term::Color::Red);
      break;
    case State::Kind::Submit:
      text = std::string(prompt::bar());
      style = term::bright(term::Color::Black);
      break;
  }
  return style.paint(text) + "\n";
}

std::string CliTheme::spinner_chars() const {
  return std::string(term::glyph("⠋⠙⠚⠒⠂⠂⠒⠲⠴⠦⠖⠒⠐⠐⠒⠓⠋", "|/-\\|/-\\|/-\\|/-\\*"));
}

void init() { prompt::set_theme(std::make_unique<CliTheme>()); }

}  // namespace vesk::theme
