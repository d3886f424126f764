/*
 * Checks the CLI theme: the style a checkbox item or an input gets in each prompt state, the exact
 * footer, intro and outro lines with and without colour and Unicode, the spinner's frame string,
 * and that `init` installs this theme. The fixture starts with colour and Unicode on, and the
 * footer test switches both off partway through.
 */
#include "theme/theme.hpp"

#include <gtest/gtest.h>

#include "term/style.hpp"
#include "test_support.hpp"

namespace vesk::theme {
namespace {

using prompt::State;

// Each test gets a theme of its own on top of the forced-terminal settings.
class CliThemeTest : public test_support::ForcedTerminal {
 protected:
  CliTheme theme;
};

// Only three rows come out plain, and in each the item is active. Even then, a selected item in a
// submitted prompt is dimmed. Every inactive item is dim.
TEST_F(CliThemeTest, CheckboxStyle) {
  struct Case {
    State state;
    bool selected, active;
    term::Style style;
  } cases[] = {
      {State::submit(), true, true, term::dim()},    {State::cancel(), true, false, term::dim()},
      {State::submit(), false, true, term::plain()}, {State::active(), true, true, term::plain()},
      {State::active(), false, true, term::plain()}, {State::active(), true, false, term::dim()},
      {State::submit(), false, false, term::dim()},  {State::failed("x"), false, false, term::dim()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(theme.checkbox_style(c.state, c.selected, c.active), c.style)
        << static_cast<int>(c.state.kind) << c.selected << c.active;
}

// Submitted and canceled inputs are dim; active and failed ones stay plain.
TEST_F(CliThemeTest, InputStyleNeverStrikesThrough) {
  EXPECT_EQ(theme.input_style(State::submit()), term::dim());
  EXPECT_EQ(theme.input_style(State::cancel()), term::dim());
  EXPECT_EQ(theme.input_style(State::active()), term::plain());
  EXPECT_EQ(theme.input_style(State::failed("x")), term::plain());
}

// A failed state shows its message in place of the hint. Cancel adds a bar line and "Canceled" and
// ignores the message. Submit shows just a bar and drops the hint.
TEST_F(CliThemeTest, Footers) {
  EXPECT_EQ(theme.format_footer_with_message(State::active(), "hint"), "\x1b[36m└  hint\x1b[39m\n");
  EXPECT_EQ(theme.format_footer_with_message(State::failed("Please enter a value"), "hint"),
            "\x1b[33m└  Please enter a value\x1b[39m\n");
  EXPECT_EQ(theme.format_footer_with_message(State::cancel(), ""), "\x1b[31m│\n└  Canceled\x1b[39m\n");
  EXPECT_EQ(theme.format_footer_with_message(State::submit(), "hint"), "\x1b[90m│\x1b[39m\n");

  term::force_colors(false);
  term::force_unicode(false);
  EXPECT_EQ(theme.format_footer_with_message(State::cancel(), ""), "|\n—  Canceled\n");
  EXPECT_EQ(theme.format_footer(State::submit()), "|\n");
  EXPECT_EQ(theme.format_outro("Done"), "—  Done\n");
  EXPECT_EQ(theme.format_intro("Run task"), "T  Run task\n|\n");
}

// Seventeen frames of three UTF-8 bytes each: `size` counts bytes, so 17 × 3 = 51.
TEST_F(CliThemeTest, SpinnerFrames) {
  auto frames = theme.spinner_chars();
  EXPECT_EQ(frames, "⠋⠙⠚⠒⠂⠂⠒⠲⠴⠦⠖⠒⠐⠐⠒⠓⠋");
  EXPECT_EQ(frames.size(), 51u);
}

// A default-constructed `ThemeRef` is expected to refer to the installed theme, and the cast
// checks its dynamic type.
TEST_F(CliThemeTest, InitInstallsTheTheme) {
  init();
  prompt::ThemeRef installed;
  EXPECT_NE(dynamic_cast<const CliTheme*>(&*installed), nullptr);
}

}  // namespace
}  // namespace vesk::theme
