/*
 * Tests configuration parsing: the accepted shapes of the profiles table, error reports with line,
 * column and reason, and a depth check, too_deep, that measures raw text. It also covers reading
 * files capped at kMaxFileBytes. Config::parse takes the text and a path; on success it stores the
 * path, and its depth error names the path. The helpers parts and repeated build keys and nestings
 * of exact lengths, so each case sits right at the bound or just past it.
 */
#include "config/config.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "debug/debug.hpp"
#include "test_support.hpp"

namespace vesk::config {
namespace {

// Unknown keys such as the top-level "other", "model" and the hyphenated "log-dir" are ignored
// rather than refused. The expected value is the compact debug text of the profiles map.
TEST(ConfigParse, AcceptedShapes) {
  const struct {
    std::string text;
    std::string profiles;  // compact debug text of the profiles read
  } cases[] = {
      {"", "{}"},
      {"# only a comment\n", "{}"},
      {"other = 1\n[profiles.dev]\nmodel = 'x'\nlog-dir = 'ignored'\n",
       "{\"dev\": Profile { help: None, secrets: None, log_dir: None, env: {} }}"},
      {"[profiles.a.env]\nK = \"{S}\"\n",
       "{\"a\": Profile { help: None, secrets: None, log_dir: None, env: {\"K\": \"{S}\"} }}"},
      {"profiles = { b = { help = \"h\", secrets = \"s.json\", log_dir = \"l\", env = { X = \"1\" } } }\n",
       "{\"b\": Profile { help: Some(\"h\"), secrets: Some(\"s.json\"), log_dir: Some(\"l\"), env: {\"X\": \"1\"} }}"},
  };
  for (const auto& c : cases) {
    auto parsed = Config::parse(c.text, "dir/vesk.toml");
    ASSERT_TRUE(parsed.ok()) << c.text << parsed.error().display();
    EXPECT_EQ(debug::compact(parsed->profiles), c.profiles) << c.text;
    EXPECT_EQ(parsed->path, "dir/vesk.toml");
  }
}

// The first report line gives the position of the offending value, and the reason stands on its
// own line. For example, in "profiles = 1" the "1" is at column 12.
TEST(ConfigParse, WrongTypesNameLineColumnAndReason) {
  const struct {
    std::string text;
    std::string first_line;
    std::string reason;
  } cases[] = {
      {"profiles = 1\n", "TOML parse error at line 1, column 12", "invalid type: integer `1`, expected a map"},
      {"[profiles.a]\nlog_dir = { x = 1 }\n", "TOML parse error at line 2, column 11",
       "invalid type: map, expected a string"},
      {"[profiles.a]\nsecrets = [\"x\"]\n", "TOML parse error at line 2, column 11",
       "invalid type: sequence, expected a string"},
      {"[profiles.a]\nenv = \"x\"\n", "TOML parse error at line 2, column 7",
       "invalid type: string \"x\", expected a map"},
      {"[profiles.a.env]\nX = true\n", "TOML parse error at line 2, column 5",
       "invalid type: boolean `true`, expected a string"},
  };
  for (const auto& c : cases) {
    auto parsed = Config::parse(c.text, "vesk.toml");
    ASSERT_FALSE(parsed.ok()) << c.text;
    std::string text = parsed.error().display();
    EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line) << text;
    EXPECT_NE(text.find("\n" + c.reason + "\n"), std::string::npos) << text;
  }
}

// An unterminated string is reported with the source line quoted after "2 | ".
TEST(ConfigParse, SyntaxErrorQuotesTheLine) {
  auto parsed = Config::parse("[profiles.a]\nhelp = \"open\n", "vesk.toml");
  ASSERT_FALSE(parsed.ok());
  std::string text = parsed.error().display();
  EXPECT_EQ(text.rfind("TOML parse error at line 2, column ", 0), 0u) << text;
  EXPECT_NE(text.find("2 | help = \"open\n"), std::string::npos) << text;
}

// `n` parts "a" joined by dots.
std::string parts(std::size_t n) {
  std::string out = "a";
  for (std::size_t i = 1; i < n; ++i) out += ".a";
  return out;
}

std::string repeated(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// too_deep returns nullopt, or the 1-based line and column where the bound is first passed.
TEST(ConfigDepth, MeasuresKeysHeadersAndNestingOutsideStringsAndComments) {
  const std::size_t max = kMaxKeyDepth;
  const struct {
    std::string text;
    // A key under [p] also counts the header's part, so at most max-1 dotted parts fit there. A
    // quoted part such as "b.c" counts as one, so the header [ a . "b.c" . 'd' ] uses three parts.
    std::optional<TextPosition> too_deep;
  } cases[] = {
      // A header or a key alone, at the bound and past it; the report points at its first part.
      {"[" + parts(max) + "]\n", std::nullopt},
      {"[" + parts(max + 1) + "]\n", TextPosition{1, 2}},
      {"[[" + parts(max + 1) + "]]\n", TextPosition{1, 3}},
      {"x = 1\n  " + parts(max + 1) + " = 1\n", TextPosition{2, 3}},
      {"[p]\n" + parts(max - 1) + " = 1\n", std::nullopt},
      {"[p]\n" + parts(max) + " = 1\n", TextPosition{2, 1}},
      {"[ a . \"b.c\" . 'd' ]\n" + parts(max - 3) + " = 1\n", std::nullopt},
      {"[ a . \"b.c\" . 'd' ]\n" + parts(max - 2) + " = 1\n", TextPosition{2, 1}},
      {"[" + parts(40'000) + "]\n", TextPosition{1, 2}},
      // Each header starts again from the top; each statement from its header.
      {repeated("[" + parts(max - 1) + "]\nk = 1\n", 50), std::nullopt},
      {repeated(parts(max - 1) + " = 1\n", 50), std::nullopt},
      // Dots in quoted keys, values and comments are no parts.
      {"\"" + parts(5000) + "\" = '" + parts(5000) + "'\nx = " + parts(5000) + "\n# " + parts(5000) + "\n",
       std::nullopt},
      // Strings and comments end where TOML ends them, and the keys after them count.
      {"x = \"\\\\\"\n" + parts(max + 1) + " = 1\n", TextPosition{2, 1}},
      {"x = \"\"\"a\"\"\"\"\"\n" + parts(max + 1) + " = 1\n", TextPosition{2, 1}},
      {"x = \"\"\"\\\\\"\"\"\n" + parts(max + 1) + " = 1\n", TextPosition{2, 1}},
      {"x = '''\\'''\n" + parts(max + 1) + " = 1\n", TextPosition{2, 1}},
      {"x = 'a\\'\n" + parts(max + 1) + " = 1\n", TextPosition{2, 1}},
      {"# \"\"\" '''\n" + parts(max + 1) + " = 1\n", TextPosition{2, 1}},
      {"x = \"\"\"\n\\\"\"\" [[[ '''\n\"\"\"\n" + parts(max + 1) + " = 1\n", TextPosition{4, 1}},
      {"x = '''\n{ [ \"\n'''\n" + parts(max - 1) + " = 1\n", std::nullopt},
      // Inline tables and arrays add their keys and their own level to the key they stand in.
      {"a = " + repeated("{b.b = ", 400) + "1" + repeated("}", 400) + "\n", TextPosition{1, 5 + 7 * 333}},
      {"a = " + repeated("[", 256) + repeated("]", 256) + "\n", std::nullopt},
      // Items of an array or inline table are measured each from the bracket.
      {"a = [" + repeated("1.5, ", 5000) + "]\nb = {" + repeated("k.k = 1, ", 5000) + "}\n", std::nullopt},
      {"a = [\n" + repeated("  {x.y = 1},\n", 5000) + "]\n", std::nullopt},
      // Columns count characters.
      {"\"\u00e9\" = " + repeated("[", max) + "\n", TextPosition{1, 7 + max - 1}},
  };
  // Only the first 200 characters of a case are printed, since some texts run to tens of
  // kilobytes.
  for (const auto& c : cases) {
    auto got = too_deep(c.text);
    EXPECT_EQ(got.has_value(), c.too_deep.has_value()) << c.text.substr(0, 200);
    if (got && c.too_deep) {
      EXPECT_EQ(got->line, c.too_deep->line) << c.text.substr(0, 200);
      EXPECT_EQ(got->column, c.too_deep->column) << c.text.substr(0, 200);
    }
  }
}

// Even with a million parts, the first report line points at the header's first part, and the last
// line names the bound and the file. The quoted line is cut short, so the report stays under 600
// bytes.
TEST(ConfigDepth, DeepFilesAreRefusedNamingFileAndLineAndTheDeepestAllowedLoad) {
  for (std::size_t n : {kMaxKeyDepth + 1, std::size_t{40'000}, std::size_t{1'000'000}}) {
    const std::string text = "# deep\n[" + parts(n) + "]\nk = 1\n";
    auto parsed = Config::parse(text, "dir/vesk.toml");
    ASSERT_FALSE(parsed.ok()) << n;
    const std::string report = parsed.error().display();
    EXPECT_EQ(report.substr(0, report.find('\n')), "TOML parse error at line 2, column 2") << n;
    EXPECT_TRUE(report.ends_with("\nexceeded maximum key depth of 1000 in dir/vesk.toml\n")) << report;
    // The long line is quoted only so far.
    EXPECT_LT(report.size(), 600u) << n;
    EXPECT_NE(report.find("2 | [a.a.a"), std::string::npos) << report;
  }
  // At the bound, the deepest tree a header and a dotted key reach together parses whole.
  auto parsed = Config::parse("[profiles.p.env]\nX = 'x'\n[" + parts(kMaxKeyDepth / 2) + "]\n" +
                                  parts(kMaxKeyDepth / 2 - 1) + " = 1\n",
                              "vesk.toml");
  ASSERT_TRUE(parsed.ok()) << parsed.error().display();
  EXPECT_EQ(parsed->profiles.at("p").env.at("X"), "x");
}

// Each test runs inside a temporary current directory set up by test_support.
class ConfigFile : public test_support::InTempDir {};

TEST_F(ConfigFile, ReadsAnyFileUpToTheBound) {
  // "[profiles.p]\n#" is 14 bytes and the final newline is 1, so kMaxFileBytes-15 x's makes the
  // file exactly kMaxFileBytes long. The second file is one byte over.
  std::ofstream("at-bound.toml") << "[profiles.p]\n#" << std::string(kMaxFileBytes - 15, 'x') << "\n";
  std::ofstream("past-bound.toml") << "[profiles.p]\n#" << std::string(kMaxFileBytes - 14, 'x') << "\n";
  ASSERT_EQ(std::filesystem::file_size("at-bound.toml"), kMaxFileBytes);
  auto at = Config::from_file("at-bound.toml");
  ASSERT_TRUE(at.ok()) << at.error().display();
  EXPECT_EQ(at->profiles.count("p"), 1u);

  const std::string too_large = ": larger than 8 MiB, too large for a configuration file";
  auto past = Config::from_file("past-bound.toml");
  ASSERT_FALSE(past.ok());
  EXPECT_EQ(past.error().display(), "Cannot read past-bound.toml" + too_large);
  // /dev/zero never ends, yet it is refused with the same too-large message once the cap is
  // reached.
  auto zero = Config::from_file("/dev/zero");
  ASSERT_FALSE(zero.ok());
  EXPECT_EQ(zero.error().display(), "Cannot read /dev/zero" + too_large);

  // A FIFO nobody writes to reads as empty instead of waiting for a writer.
  ASSERT_EQ(::mkfifo("fifo.toml", 0600), 0);
  auto fifo = Config::from_file("fifo.toml");
  ASSERT_TRUE(fifo.ok()) << fifo.error().display();
  EXPECT_TRUE(fifo->profiles.empty());
}

}  // namespace
}  // namespace vesk::config

