#include "config/config.hpp"

#include <string>

#include <gtest/gtest.h>

#include "debug/debug.hpp"

namespace vesk::config {
namespace {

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

TEST(ConfigParse, SyntaxErrorQuotesTheLine) {
  auto parsed = Config::parse("[profiles.a]\nhelp = \"open\n", "vesk.toml");
  ASSERT_FALSE(parsed.ok());
  std::string text = parsed.error().display();
  EXPECT_EQ(text.rfind("TOML parse error at line 2, column ", 0), 0u) << text;
  EXPECT_NE(text.find("2 | help = \"open\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace vesk::config
