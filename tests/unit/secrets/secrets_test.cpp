/*
 * Tests the secrets store. apply fills {NAME} placeholders from a map of names to values, and
 * parse reads that map from JSON text that must be an object of strings. output_debug_text
 * describes a finished command's result. The error cases check the exact message with its line and
 * column, and also that no message repeats any part of a value, whatever made parsing stop.
 */
#include "secrets/secrets.hpp"

#include <string>

#include <gtest/gtest.h>

namespace vesk::secrets {
namespace {

TEST(Secrets, ApplyFillsKnownPlaceholdersOnly) {
  // A name must match exactly, with no trimming or case folding, and an unknown name keeps its
  // braces. In {{TOKEN}} only the inner placeholder matches, so the outer braces stay. The empty
  // name is filled through {}.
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
  using namespace std::string_literals;
  const struct {
    std::string in, text;
  } cases[] = {
      {"", "Error parsing secrets: Error(\"EOF while parsing a value\", line: 1, column: 0)"},
      {"{\"A\": \"x\",\n", "Error parsing secrets: Error(\"EOF while parsing an object\", line: 2, column: 0)"},
      {"{\"A\":\n null}", "Error parsing secrets: Error(\"invalid type: null, expected a string\", line: 2, column: 5)"},
      {"{\"A\": {}}", "Error parsing secrets: Error(\"invalid type: map, expected a string\", line: 1, column: 7)"},
      {"\"x\"", "Error parsing secrets: Error(\"invalid type: string, expected a map\", line: 1, column: 3)"},
      // A NUL ends nothing: the text after it is read as well.
      {"{\"KEY\": \"abc\"}\0{\"garbage"s, "Error parsing secrets: Error(\"trailing characters\", line: 1, column: 15)"},
      {"\0{\"KEY\": \"abc\"}"s, "Error parsing secrets: Error(\"invalid literal\", line: 1, column: 1)"},
      {"{\"KEY\": \"abc\",\n \0}"s, "Error parsing secrets: Error(\"invalid literal\", line: 2, column: 2)"},
      {"{\"KEY\"\0: \"abc\"}"s, "Error parsing secrets: Error(\"invalid literal\", line: 1, column: 7)"},
  };
  for (const auto& c : cases) {
    auto parsed = Secrets::parse(c.in);
    // ASSERT_FALSE ends the test before error() is read from a result that parsed.
    ASSERT_FALSE(parsed.ok()) << c.in;
    EXPECT_EQ(parsed.error().display(), c.text);
  }
}

// Decrypted output that is not an object of strings: the message says what is wrong and where,
// and holds no byte of any value, whatever stopped the reader.
TEST(Secrets, ParseErrorsQuoteNothingOfTheSecrets) {
  using namespace std::string_literals;
  const std::string secret = "sk-S3cr3t";
  const struct {
    std::string in, reason;
  } cases[] = {
      {"{\"K\": \"sk-S3cr3t\tmore\"}", "invalid string: control character U+0009 (HT) must be escaped to \\\\u0009 or \\\\t"},
      {"{\"K\": \"sk-S3cr3t\nmore\"}", "invalid string: control character U+000A (LF) must be escaped to \\\\u000A or \\\\n"},
      {"{\"K\": \"sk-S3cr3t\x1b[2J\"}", "invalid string: control character U+001B (ESC) must be escaped to \\\\u001B"},
      {"{\"K\": \"sk-S3cr3t\xff\"}", "invalid string: ill-formed UTF-8 byte"},
      {"{\"K\": \"sk-S3cr3t\\q\"}", "invalid string: forbidden character after backslash"},
      {"{\"K\": \"sk-S3cr3t\\uZZ\"}", "invalid string: '\\\\u' must be followed by 4 hex digits"},
      {"{\"K\": \"sk-S3cr3t", "invalid string: missing closing quote"},
      {"{\"K\": sk-S3cr3t}", "invalid literal"},
      {"{\"K\": -sk-S3cr3t}", "invalid number; expected digit after '-'"},
      {"{\"K\": 1e99999}", "number out of range"},
      {"{\"K\": 99999}", "invalid type: integer, expected a string"},
      {"{\"K\": -99999}", "invalid type: integer, expected a string"},
      {"{\"K\": 9.9999}", "invalid type: floating point, expected a string"},
      {"{\"K\": true}", "invalid type: boolean, expected a string"},
      {"{\"K\": [\"sk-S3cr3t\"]}", "invalid type: sequence, expected a string"},
      {"{\"K\": {\"A\": \"sk-S3cr3t\"}}", "invalid type: map, expected a string"},
      {"\"sk-S3cr3t\"", "invalid type: string, expected a map"},
      {"{\"K\": \"x\"} \"sk-S3cr3t\"", "trailing characters"},
      {"{\"K\": \"x\"}\0\"sk-S3cr3t\""s, "trailing characters"},
      {"{\"K\": \"sk-S3cr3t\0\"}"s, "invalid string: control character U+0000 (NUL) must be escaped to \\\\u0000"},
  };
  for (const auto& c : cases) {
    auto parsed = Secrets::parse(c.in);
    ASSERT_FALSE(parsed.ok()) << c.in;
    const std::string text = parsed.error().display();
    // Only the text before ", line: " is compared, so the position is left unchecked. The reason
    // appears quoted inside Error(...), so each backslash in it is doubled in the expected text.
    EXPECT_EQ(text.substr(0, text.find(", line: ")), "Error parsing secrets: Error(\"" + c.reason + "\"") << c.in;
    // The three searches cover the string value, the digits of the numbers and the true literal,
    // none of which may be echoed.
    EXPECT_EQ(text.find("S3cr3t"), std::string::npos) << text;
    EXPECT_EQ(text.find("9999"), std::string::npos) << text;
    EXPECT_EQ(text.find("true"), std::string::npos) << text;
  }
}

TEST(Secrets, FailedDecryptionShowsTheSizeOfItsOutputOnly) {
  // The 18-byte stdout holding the value is replaced by its size, while stderr is quoted with its
  // line feed escaped. An empty stdout is shown as "", and a stderr that is not valid UTF-8 as a
  // list of byte values.
  EXPECT_EQ(output_debug_text({256, "{\"K\": \"sk-S3cr3t\"}", "bad key\n"}),
            "Output { status: ExitStatus(unix_wait_status(256)), stdout: <18 bytes not shown>, stderr: \"bad key\\n\" }");
  EXPECT_EQ(output_debug_text({256, "", "\xff"}),
            "Output { status: ExitStatus(unix_wait_status(256)), stdout: \"\", stderr: [255] }");
}

}  // namespace
}  // namespace vesk::secrets
