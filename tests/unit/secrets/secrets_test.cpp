#include "secrets/secrets.hpp"

#include <string>

#include <gtest/gtest.h>

namespace vesk::secrets {
namespace {

TEST(Secrets, ApplyFillsKnownPlaceholdersOnly) {
  Secrets s({{"TOKEN", "t0k"}, {"HOST", "h"}, {"", "empty-name"}});
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"{TOKEN}", "t0k"},
      {"a{TOKEN}b{TOKEN}c", "at0kbt0kc"},
      {"{HOST}:{TOKEN}", "h:t0k"},
      {"{ TOKEN }{token}{NOPE}", "{ TOKEN }{token}{NOPE}"},
      {"{{TOKEN}}", "{t0k}"},
      {"{}", "empty-name"},
  };
  for (const auto& c : cases) EXPECT_EQ(s.apply(c.in), c.out) << c.in;
}

TEST(Secrets, ParseObjectOfStrings) {
  auto parsed = Secrets::parse(" {\"A\": \"1\", \"A\": \"2\", \"B\": \"\\u00e9\\n\"}\n\t");
  ASSERT_TRUE(parsed.ok()) << parsed.error().display();
  EXPECT_EQ(parsed->values().at("A"), "2");
  EXPECT_EQ(parsed->values().at("B"), "\xc3\xa9\n");
  EXPECT_TRUE(Secrets::parse("{}").ok());
}

TEST(Secrets, ParseErrors) {
  const struct {
    std::string in, text;
  } cases[] = {
      {"", "Error parsing secrets: Error(\"EOF while parsing a value\", line: 1, column: 0)"},
      {"{\"A\": \"x\",\n", "Error parsing secrets: Error(\"EOF while parsing an object\", line: 2, column: 0)"},
      {"{\"A\":\n null}", "Error parsing secrets: Error(\"invalid type: null, expected a string\", line: 2, column: 5)"},
      {"{\"A\": {}}", "Error parsing secrets: Error(\"invalid type: map, expected a string\", line: 1, column: 7)"},
      {"\"x\"", "Error parsing secrets: Error(\"invalid type: string \\\"x\\\", expected a map\", line: 1, column: 3)"},
  };
  for (const auto& c : cases) {
    auto parsed = Secrets::parse(c.in);
    ASSERT_FALSE(parsed.ok()) << c.in;
    EXPECT_EQ(parsed.error().display(), c.text);
  }
}

}  // namespace
}  // namespace vesk::secrets
