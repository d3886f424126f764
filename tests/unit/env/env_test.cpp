/*
 * Tests the dotenv parser and loader. parse returns the entries, or an error carrying a line
 * number. load_dotenv searches from the current directory upward for a regular .env file, sets
 * only variables not already set, and returns the file's path. init wraps it: a parse error fails,
 * but no file at all is fine.
 */
#include "env/env.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace vesk::env {
namespace {

namespace fs = std::filesystem;

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairs(const Parsed& p) {
  Pairs out;
  for (const auto& e : p.entries) out.emplace_back(e.key, e.value);
  return out;
}

// Per the cases, a leading "export" is dropped and spaces around "=" and at the end are trimmed. "
// #" starts a comment, but "#" inside a word does not. Single quotes keep text literally. Double
// quotes process escapes and may span lines. CRLF endings are accepted, and only the first "="
// splits.
TEST(DotenvParse, Accepted) {
  const struct {
    std::string text;
    Pairs entries;
  } cases[] = {
      {"A=1\nB=two words\n", {{"A", "1"}, {"B", "two words"}}},
      {"# comment\n\n  \nA=1", {{"A", "1"}}},
      {"export A=1\n", {{"A", "1"}}},
      {"A = 1  \n", {{"A", "1"}}},
      {"A=\n", {{"A", ""}}},
      {"A=x # note\nB=x#not-a-comment\n", {{"A", "x"}, {"B", "x#not-a-comment"}}},
      {"A='lit $X \\n \"q\"'\n", {{"A", "lit $X \\n \"q\""}}},
      {"A=\"l1\\nl2 \\\"q\\\" back\\\\slash\"\n", {{"A", "l1\nl2 \"q\" back\\slash"}}},
      {"A=\"multi\nline\"\nB=2\n", {{"A", "multi\nline"}, {"B", "2"}}},
      {"A=\"x\" # after\n", {{"A", "x"}}},
      {"A=1\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
      {"A.b_C9=v", {{"A.b_C9", "v"}}},
      {"A=a=b", {{"A", "a=b"}}},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.text);
    EXPECT_FALSE(p.error) << c.text << ": " << p.error->message;
    EXPECT_EQ(pairs(p), c.entries) << c.text;
  }
}

TEST(DotenvParse, RejectedWithLine) {
  const struct {
    std::string text;
    std::size_t line;
  } cases[] = {
      {"A=1\nnot an entry\n", 2},
      {"A=1\n\n=value\n", 3},
      {"A=\"open\nB=2\n", 1},
      {"A='open\n", 1},
      {"A=\"x\" trailing\n", 1},
      {"A=\"two\nlines\"\n9X=1\n", 3},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.text);
    ASSERT_TRUE(p.error) << c.text;
    EXPECT_EQ(p.error->line, c.line) << c.text;
  }
}

class DotenvLoad : public ::testing::Test {
 protected:
  // The current directory is the deepest one, so any .env at root_ is found only by climbing two
  // levels.
  void SetUp() override {
    root_ = cwd_.enter("vesk-env");
    fs::create_directories(root_ / "sub/dir");
    fs::current_path(root_ / "sub/dir");
  }
  void TearDown() override {
    // leave restores the earlier current directory, and both test variables are removed, so no
    // test sees another's values.
    cwd_.leave();
    ::unsetenv("VESK_ENV_TEST_NEW");
    ::unsetenv("VESK_ENV_TEST_SET");
  }
  test_support::TempCwd cwd_;
  fs::path root_;
};

TEST_F(DotenvLoad, ParentFileFillsOnlyUnsetVariables) {
  // A directory named .env is skipped; the regular file further up is used.
  fs::create_directories(root_ / "sub/.env");
  std::ofstream(root_ / ".env") << "VESK_ENV_TEST_NEW=from file\nVESK_ENV_TEST_SET=from file\n";
  ::setenv("VESK_ENV_TEST_SET", "", 1);
  auto loaded = load_dotenv();
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.value(), root_ / ".env");
  EXPECT_STREQ(::getenv("VESK_ENV_TEST_NEW"), "from file");
  EXPECT_STREQ(::getenv("VESK_ENV_TEST_SET"), "");
}

TEST_F(DotenvLoad, ParseErrorNamesFileAndLine) {
  std::ofstream(root_ / "sub/.env") << "OK=1\nbroken line\n";
  auto loaded = load_dotenv();
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().display(), "Cannot load " + (root_ / "sub/.env").string() + ": line 2: expected '=' after broken");
  EXPECT_FALSE(init().ok());
}

// Without any file, load_dotenv fails with NotFound, while init treats that as success.
TEST_F(DotenvLoad, NoFileIsNotFoundForTheLoaderAndFineForStartUp) {
  // Only meaningful when no .env exists above the temporary directory.
  if (test_support::exists_above(root_, ".env")) GTEST_SKIP() << "a .env above the temporary directory";
  auto loaded = load_dotenv();
  ASSERT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.error().is_io_kind(error::IoKind::NotFound));
  EXPECT_TRUE(init().ok());
}

}  // namespace
}  // namespace vesk::env
