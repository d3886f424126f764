/*
 * Checks the text forms of message content parts. kind_heading gives each kind a short heading.
 * content_text returns plain text as given, shows reasoning after a "Reasoning: " prefix and
 * renders every other kind as its pretty debug dump. content_fields lists a part's fields as name
 * and optional value pairs, in a fixed order.
 */
#include <string>

#include <gtest/gtest.h>

#include "inspect/model/content_text.hpp"

namespace vesk::inspect::model {
namespace {

// A redacted reasoning part shows a fixed placeholder instead of its reasoning text, while open
// reasoning shows its text with the newline kept.
TEST(ContentText, HeadingsAndBlocks) {
  ContentReasoning redacted{};
  redacted.reasoning = "secret";
  redacted.summary = "sum";
  redacted.redacted = true;
  ContentReasoning open{};
  open.reasoning = "thinking\nhard";
  ContentData data{};
  // A single integer entry pins the nested layout of the Data dump: map, then key, then the Int
  // wrapper, each indented four more spaces.
  data.data["k"] = json::JsonValue(std::int64_t{1});
  // Plain text comes back with its tab, newline and emoji unescaped, while the quote inside the
  // Document path is escaped, because that kind goes through the debug dump.
  const struct {
    Content part;
    std::string_view heading;
    std::string text;
  } cases[] = {
      {ContentText{"a\tb\n😀", std::nullopt}, "Text", "a\tb\n😀"},
      {redacted, "Reasoning", "Reasoning: [REDACTED]"},
      {open, "Reasoning", "Reasoning: thinking\nhard"},
      {ContentImage{"data:image/png;base64,AAAA", "auto"}, "Image",
       "Image(\n    ContentImage {\n        image: \"data:image/png;base64,AAAA\",\n        detail: \"auto\",\n"
       "    },\n)"},
      {ContentAudio{"a.mp3", "mp3"}, "Audio", "Audio(\n    ContentAudio {\n        audio: \"a.mp3\",\n        format: \"mp3\",\n    },\n)"},
      {ContentVideo{"v", "mp4"}, "Video", "Video(\n    ContentVideo {\n        video: \"v\",\n        format: \"mp4\",\n    },\n)"},
      {data, "Data", "Data(\n    ContentData {\n        data: {\n            \"k\": Int(\n                1,\n            ),\n        },\n"
       "    },\n)"},
      {ContentToolUse{"t", "i", "n", std::nullopt, "{}", "r", std::nullopt}, "Tool use",
       "ToolUse(\n    ContentToolUse {\n        tool_type: \"t\",\n        id: \"i\",\n        name: \"n\",\n"
       "        context: None,\n        arguments: \"{}\",\n        result: \"r\",\n        error: None,\n    },\n)"},
      {ContentDocument{"d\"q", "f", "m"}, "Document",
       "Document(\n    ContentDocument {\n        document: \"d\\\"q\",\n        filename: \"f\",\n"
       "        mime_type: \"m\",\n    },\n)"},
  };
  // Heading and text are checked on the same part, so a new kind needs both forms to pass.
  for (const auto& c : cases) {
    EXPECT_EQ(kind_heading(c.part), c.heading);
    EXPECT_EQ(content_text(c.part), c.text);
  }
}

// The reasoning part gives four fields in order, and an unset optional field reads as nullopt. The
// fourth field, a flag left at its default, reads as the text "false". A tool use gives seven
// fields, with context at index 3 and the error value last.
TEST(ContentText, Fields) {
  ContentReasoning r{};
  r.reasoning = "x";
  r.signature = "s";
  auto fields = content_fields(r);
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].name, "reasoning");
  EXPECT_EQ(fields[1].value, std::nullopt);
  EXPECT_EQ(fields[2].value, "s");
  EXPECT_EQ(fields[3].value, "false");
  auto tool = content_fields(ContentToolUse{"t", "i", "n", "c", "a", "r", "e"});
  ASSERT_EQ(tool.size(), 7u);
  EXPECT_EQ(tool[3].name, "context");
  EXPECT_EQ(tool[6].value, "e");
}

}  // namespace
}  // namespace vesk::inspect::model
