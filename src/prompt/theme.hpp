// The look of the prompt library: one replaceable, process-wide theme object through
// which every prompt, line and spinner is drawn.
#pragma once

#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "term/style.hpp"

namespace vesk::prompt {

// The state of a prompt as its drawing sees it.
struct State {
  enum class Kind { Active, Cancel, Submit, Error };
  Kind kind = Kind::Active;
  std::string error;  // the message of the Error state

  static State active() { return {Kind::Active, {}}; }
  static State cancel() { return {Kind::Cancel, {}}; }
  static State submit() { return {Kind::Submit, {}}; }
  static State failed(std::string message) { return {Kind::Error, std::move(message)}; }
  bool is(Kind k) const { return kind == k; }
};

// The frame glyphs, or their plain fallbacks when the terminal cannot show them.
std::string_view bar();        // "│" or "|"
std::string_view bar_end();    // "└" or "—"
std::string_view bar_start();  // "┌" or "T"

// Every operation has a default drawing; a theme overrides the ones it changes. The texts
// handed to the format operations are shown already (prompt::Text::shown); the texts they
// return end in a line break. Styles reach the terminal only when colour is enabled.
class Theme {
 public:
  virtual ~Theme() = default;

  // The colour of the bars of a prompt in a state.
  virtual term::Style bar_color(const State& state) const;
  // The symbol in front of a prompt's question, styled.
  virtual std::string state_symbol(const State& state) const;
  // The marker of an item of a single selection, styled.
  virtual std::string radio_symbol(const State& state, bool active) const;
  // The marker of an item of a multiple selection, styled.
  virtual std::string checkbox_symbol(const State& state, bool selected, bool active) const;
  // The style of the label of an item of a multiple selection.
  virtual term::Style checkbox_style(const State& state, bool selected, bool active) const;
  // The style of the text typed into an input.
  virtual term::Style input_style(const State& state) const;
  // The style of an input's placeholder.
  virtual term::Style placeholder_style(const State& state) const;

  // The line that opens a dialog.
  virtual std::string format_intro(std::string_view title) const;
  // The closing line of a dialog that succeeded.
  virtual std::string format_outro(std::string_view message) const;
  // The closing line of a dialog that failed or was cancelled.
  virtual std::string format_outro_cancel(std::string_view message) const;
  // The question of a prompt (which may hold line breaks).
  virtual std::string format_header(const State& state, std::string_view prompt) const;
  // The line under a prompt.
  virtual std::string format_footer(const State& state) const;
  virtual std::string format_footer_with_message(const State& state, std::string_view message) const;
  // A message line (step, info, remark, error) with its styled symbol; further lines of the
  // message hang under the first.
  virtual std::string format_log(std::string_view text, std::string_view symbol) const;
  // The frames of the spinner, as one text: every grapheme but the last is shown in turn,
  // the last one when the spinner finishes.
  virtual std::string spinner_chars() const;
};

// Replaces the process-wide theme.
void set_theme(std::unique_ptr<Theme> theme);

// Read access to the process-wide theme, held for the lifetime of the object.
class ThemeRef {
 public:
  ThemeRef();
  const Theme& operator*() const { return *theme_; }
  const Theme* operator->() const { return theme_; }

 private:
  std::shared_lock<std::shared_mutex> lock_;
  const Theme* theme_;
};

}  // namespace vesk::prompt
