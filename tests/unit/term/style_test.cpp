/*
 * Tests when colour output is chosen, given a terminal flag and an environment read through an
 * injected lookup, and the escape sequences each style writes.
 */
#include "term/style.hpp"

#include <map>

#include <gtest/gtest.h>

namespace vesk::term {
namespace {

// color_enabled_for reads variables only through fake_getenv, so each case sees just its own map
// and not the process environment.
std::map<std::string, std::string> fake_env;
std::optional<std::string> fake_getenv(const char* name) {
  auto it = fake_env.find(name);
  if (it == fake_env.end()) return std::nullopt;
  return it->second;
}

TEST(Style, ColorDecision) {
  struct Case {
    bool tty;
    std::map<std::string, std::string> env;
    bool on;
  } cases[] = {
      {true, {{"TERM", "xterm"}}, true},
      {false, {{"TERM", "xterm"}}, false},
      {true, {}, false},                                   // TERM unset
      {true, {{"TERM", "dumb"}}, false},
      {true, {{"TERM", "xterm"}, {"NO_COLOR", ""}}, false}, // set, even empty
      {true, {{"TERM", "xterm"}, {"CLICOLOR", "0"}}, false},
      {true, {{"TERM", "xterm"}, {"CLICOLOR", "1"}}, true},
      {false, {{"CLICOLOR_FORCE", "1"}}, true},
      {false, {{"CLICOLOR_FORCE", "0"}}, false},
      {true, {{"TERM", "dumb"}, {"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "yes"}}, true},
  };
  // Colour needs a terminal and a TERM other than dumb. NO_COLOR, even when empty, or CLICOLOR=0
  // turns it off. CLICOLOR_FORCE set to anything but 0 turns it on over all of these, as the last
  // case shows.
  for (const auto& c : cases) {
    fake_env = c.env;
    EXPECT_EQ(color_enabled_for(c.tty, fake_getenv), c.on)
        << "tty=" << c.tty << " env size " << c.env.size();
  }
}

TEST(Style, Sequences) {
  // Each attribute ends with its own reset code, not a full reset: 22 for dim and bold, 39 for
  // foreground, 49 for background.
  EXPECT_EQ(dim().apply("x"), "\x1b[2mx\x1b[22m");
  EXPECT_EQ(bright(Color::Yellow).apply("x"), "\x1b[93mx\x1b[39m");
  EXPECT_EQ(bright(Color::Black).apply("x"), "\x1b[90mx\x1b[39m");
  EXPECT_EQ(fg(Color::Red).apply("x"), "\x1b[31mx\x1b[39m");
  EXPECT_EQ(on(Color::Red).apply("x"), "\x1b[41mx\x1b[49m");
  EXPECT_EQ(plain().apply("x"), "x");
  // bold() follows force_colors: false gives the bare text, true the sequences.
  force_colors(false);
  EXPECT_EQ(bold("x"), "x");
  force_colors(true);
  EXPECT_EQ(bold("x"), "\x1b[1mx\x1b[22m");
  // nullopt puts detection back, so later tests do not inherit the forced setting.
  force_colors(std::nullopt);
}

}  // namespace
}  // namespace vesk::term
