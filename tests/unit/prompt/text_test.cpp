/*
 * Checks that text from callers is made inert before the prompt library writes it. Escape and bell
 * controls become visible pictures, C1 controls and bad bytes become escapes, and the library's
 * own styling wraps each line separately. A second test captures what every drawing function, the
 * spinner included, writes to standard error and looks for raw controls. The expected strings
 * assume the forced terminal has styling and Unicode pictures on.
 */
#include "prompt/text.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "prompt/prompt.hpp"
#include "prompt/spinner.hpp"
#include "term/style.hpp"
#include "test_support.hpp"

namespace vesk::prompt {
namespace {

using TextTest = test_support::ForcedTerminal;

// Text already marked as shown passes through untouched, but raw text appended to it is still
// pictured. Empty lines inside styled text get no style wrapper, and empty styled text gives
// nothing at all.
TEST_F(TextTest, CallersTextIsShownBeforeItIsStyled) {
  struct Case {
    const char* what;
    Text text;
    std::string shown;
  } cases[] = {
      {"plain", Text("a\x1b[2J\x1b]0;T\x07" "b"), "a␛[2J␛]0;T␇b"},
      {"styled", Text(term::bold(), "\x1b]0;T\x07x"), "\x1b[1m␛]0;T␇x\x1b[22m"},
      {"each line styled", "Task:\n" + Text(term::dim(), "a\x1b" "b\n\nc"),
       "Task:\n\x1b[2ma␛b\x1b[22m\n\n\x1b[2mc\x1b[22m"},
      {"C1 and bad bytes", Text(std::string("\xc2\x9b" "1m\xff")), "\\u{9b}1m\\xFF"},
      {"already shown", Text::shown_already("\x1b[2mx\x1b[22m") + "\x07", "\x1b[2mx\x1b[22m␇"},
      {"empty", Text(term::bold(), ""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text.shown(), c.shown) << c.what;
}

// What `draw` writes to standard error.
std::string written(const std::function<void()>& draw) {
  // Flushed first so that output buffered earlier is not written into the capture file.
  std::fflush(stderr);
  std::FILE* file = std::tmpfile();  // unnamed: gone once closed
  EXPECT_NE(file, nullptr);
  if (!file) return "";
  const int fd = fileno(file);
  // The redirect works at the descriptor level: fd 2 points at the temporary file during `draw`,
  // and the saved copy restores it afterwards.
  int saved = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  draw();
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string out;
  char buf[4096];
  // Rewound because the writes left the file offset at the end.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  std::fclose(file);
  return out;
}

// Each drawing function gets the same string with escape and bell controls. Its output must hold
// the pictured form, and no bell, no sequence opened by ESC "]", and no raw clear sequence.
TEST_F(TextTest, EveryLineOfTheLibraryShowsControlsAsPictures) {
  const std::string evil = "\x1b[2J\x1b]0;TITLE\x07name";
  const std::string pictured = "␛[2J␛]0;TITLE␇name";
  struct Case {
    const char* what;
    std::function<void()> draw;
  } cases[] = {
      {"intro", [&] { (void)intro(Text(term::bold(), evil)); }},
      {"outro", [&] { (void)outro(evil); }},
      {"outro_cancel", [&] { (void)outro_cancel(evil); }},
      {"step", [&] { (void)step("Task:\n" + Text(term::dim(), evil)); }},
      {"info", [&] { (void)info(evil); }},
      {"remark", [&] { (void)remark(evil); }},
      {"error", [&] { (void)error(evil); }},
      {"spinner", [&] {
         // Both the start message and the stop message pass through the spinner's drawing.
         Spinner s;
         s.start(evil);
         s.stop(evil);
       }},
  };
  for (const auto& c : cases) {
    std::string out = written(c.draw);
    EXPECT_NE(out.find(pictured), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(out.find('\x07'), std::string::npos) << c.what;
    EXPECT_EQ(out.find("\x1b]"), std::string::npos) << c.what;
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace vesk::prompt
