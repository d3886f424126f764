/*
 * Unit tests pin down the text and path helpers with table-driven cases: line splitting, byte and
 * column truncation, path fitting, wrapping and trimming, plus parent-directory search, path-list
 * parsing and relative paths. The file-system tests use the InTempDir fixture, which changes the
 * working directory, so find_try_parents and relpath resolve against root_.
 */
#include "util/util.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tuifw/measure.hpp"

#include "test_support.hpp"

namespace vesk::util {
namespace {

namespace fs = std::filesystem;

// Runs the test body in a fresh temporary directory and returns to the old one after.
class InTempDir : public test_support::InTempDir {
 protected:
  InTempDir() : test_support::InTempDir("vesk-util") {}
};

TEST(SplitLines, OneMoreLineThanLineFeeds) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(split_lines(""), Lines{""});
  EXPECT_EQ(split_lines("one"), Lines{"one"});
  EXPECT_EQ(split_lines("a\nb\n"), (Lines{"a", "b", ""}));
  // Only line feeds split, and a carriage return stays inside its line, so "\n\r\n" gives "", "\r"
  // and "".
  EXPECT_EQ(split_lines("\n\r\n"), (Lines{"", "\r", ""}));
}

TEST(FirstLine, Cases) {
  const struct {
    std::string_view text, line;
    bool more;
  } cases[] = {
      {"one", "one", false}, {"one\n", "one", true}, {"", "", false}, {"a\r\nb", "a\r", true}, {"\nb", "", true},
  };
  for (const auto& c : cases) {
    // The bool reports whether a line feed followed, so "one\n" gives true even with nothing after
    // it.
    auto [line, more] = first_line(c.text);
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(more, c.more) << c.text;
  }
}

TEST(BytePrefix, ShortIds) {
  EXPECT_EQ(byte_prefix("abcdefgh", 6), "abcdef");
  EXPECT_EQ(byte_prefix("abcdef", 6), "abcdef");
  EXPECT_EQ(byte_prefix("", 6), "");
  EXPECT_EQ(byte_prefix("abcde\xc3\xa9x", 6), "abcde\xc3\xa9x");  // the cut would split "é"
  // Here the six-byte cut falls on a character boundary, so "é" is dropped, unlike the case above
  // where the whole input comes back.
  EXPECT_EQ(byte_prefix("abcdefé", 6), "abcdef");
}

TEST(FitPathName, Cases) {
  const std::string p = "/home/user/project/logs/run.json";  // 32 bytes
  const struct {
    std::string path;
    std::size_t width;
    std::string out;
  } cases[] = {
      {"0123456789", 10, "0123456789"},
      {p, 32, p},
      {p, 20, "/home/user…/run.json"},
      {p, 11, "/…/run.json"},
      {p, 10, "run.json"},
      {p, 9, "run.json"},
      {p, 5, "run.…"},
      {p, 1, "…"},
      {p, 0, ""},
      {"abcdefgh", 4, "abc…"},
      // Multi-byte characters are never cut, and columns count display width.
      {"/tmp/été/données.json", 18, "/tmp…/données.json"},
      {"/tmp/été/données.json", 15, "/…/données.json"},
      {"/x/日本語日本語.txt", 8, "日本語…"},
      {"/x/日本語日本語.txt", 2, "…"},
      // Nothing fits in no columns, not even a text that takes none.
      {"\u200b", 0, ""},
  };
  // Worked widths for p: at 20, "/home/user" (10), "…" (1) and "/run.json" (9) fill exactly 20; at
  // 11 only "/" fits before "…"; at 10 or 9 the file name alone is used; below 8 the name itself
  // is cut.
  for (const auto& c : cases) {
    std::string out = fit_path_name(c.path, c.width);
    EXPECT_EQ(out, c.out) << c.path << " @" << c.width;
    EXPECT_LE(tuifw::display_width(out), c.width) << c.path << " @" << c.width;
  }
}

// The search starts at a/b/c and walks upward, finding "target" under a and "file.txt" under a/b;
// a miss is still ok() but holds no value.
TEST_F(InTempDir, FindTryParents) {
  fs::create_directories(root_ / "a/b/c");
  fs::create_directories(root_ / "a/target");
  std::ofstream(root_ / "a/b/file.txt") << "x";
  fs::current_path(root_ / "a/b/c");

  auto dir = find_try_parents("target");
  ASSERT_TRUE(dir.ok());
  EXPECT_EQ(dir.value(), root_ / "a/target");

  auto file = find_try_parents("file.txt");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value(), root_ / "a/b/file.txt");

  auto none = find_try_parents("no-such-entry-anywhere-4711");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());
}

// An explicit value beats the environment variable, and empty fields survive as empty paths. An
// unset or rejected variable yields an empty list; the variable is set process-wide and removed at
// the end.
TEST(SplitPathOrEnv, Cases) {
  using V = std::vector<fs::path>;
  ::setenv("VESK_TEST_PATHS", "x::y", 1);
  EXPECT_EQ(split_path_or_env(std::string("a:b"), "VESK_TEST_PATHS"), (V{"a", "b"}));
  EXPECT_EQ(split_path_or_env(std::nullopt, "VESK_TEST_PATHS"), (V{"x", "", "y"}));
  EXPECT_EQ(split_path_or_env(std::string(""), "VESK_TEST_PATHS"), (V{""}));
  ::setenv("VESK_TEST_PATHS", "bad\xFF", 1);
  EXPECT_EQ(split_path_or_env(std::nullopt, "VESK_TEST_PATHS"), V{});
  ::unsetenv("VESK_TEST_PATHS");
  EXPECT_EQ(split_path_or_env(std::nullopt, "VESK_TEST_PATHS"), V{});
}

TEST_F(InTempDir, Relpath) {
  EXPECT_EQ(relpath(root_ / "logs/a.json"), fs::path("logs/a.json"));
  // Paths are made relative to root_; root_ itself maps to an empty path, and outside or already
  // relative paths come back unchanged.
  EXPECT_EQ(relpath(root_), fs::path());
  EXPECT_EQ(relpath("/elsewhere/x"), fs::path("/elsewhere/x"));
  EXPECT_EQ(relpath("logs/a.json"), fs::path("logs/a.json"));
  // A sibling whose name begins with the current directory's name is not below it.
  EXPECT_EQ(relpath(root_.string() + "x/a"), fs::path(root_.string() + "x/a"));
}

// Words longer than the width are split, spaces at a break are dropped, and width 0 still emits
// "[x]"; each wrapped line passes through the callback and results are joined with line feeds.
TEST(WrapMap, Cases) {
  auto bracket = [](std::string_view line) { return "[" + std::string(line) + "]"; };
  const struct {
    std::string text;
    std::size_t width;
    std::string out;
  } cases[] = {
      {"short", 20, "[short]"},
      {"", 10, "[]"},
      {"the quick brown fox", 10, "[the quick]\n[brown fox]"},
      {"one\n\ntwo", 10, "[one]\n[]\n[two]"},
      {"abcdefghij", 4, "[abcd]\n[efgh]\n[ij]"},
      {"a abcdefgh", 4, "[a]\n[abcd]\n[efgh]"},
      {"héllo wörld", 5, "[héllo]\n[wörld]"},
      {"x", 0, "[x]"},
      {"  indented text", 10, "[  indented]\n[text]"},
      {"a   b", 3, "[a]\n[b]"},
      {"    abcdef", 3, "[]\n[abc]\n[def]"},
      {"trailing   ", 20, "[trailing]"},
      {"日本語", 3, "[日]\n[本]\n[語]"},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_map(c.text, c.width, bracket), c.out) << c.text;
}

TEST(Util, TrimEnd) {
  const struct {
    std::string_view text, out;
  } cases[] = {
      {"", ""},
      {"trace\n\n  \t\r\n", "trace"},
      {"  lead", "  lead"},
      {"a\u00a0\u3000\u2029", "a"},            // no-break, ideographic and paragraph spaces
      {"\u00e9\u200b", "\u00e9\u200b"},         // a zero-width space is not white space
      {"x\xa0", "x\xa0"},                       // a stray continuation byte stays
      {"\n \n", ""},
      {"日本 ", "日本"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_end(c.text), c.out) << c.text;
}

}  // namespace
}  // namespace vesk::util
