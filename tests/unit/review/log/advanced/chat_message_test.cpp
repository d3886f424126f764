// Records are built with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Chat messages in full: role attributes, tool calls, content and every content kind.
#include <gtest/gtest.h>

#include "render.hpp"
#include "review/screens/log/advanced/chat_message.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::screens::log::advanced::chat_message {
namespace {

using namespace inspect::model;
using testing::render;

const py::Map<std::string> kAttachments{{"k", "resolved"}};

// The base attributes of a message with nothing set, each unset field reading "empty"; role
// attributes follow on later rows.
constexpr const char* kBase = "id empty\nsource empty\nmetadata empty";

TEST(ChatMessageView, AttributesByRole) {
  const struct {
    // Every role converts to ChatMessage, and each adds its own attributes after the base ones.
    ChatMessage message;
    std::string shown;
  } cases[] = {
      {ChatMessageBase{.id = "m1", .source = "input"}, "id m1\nsource input\nmetadata empty"},
      {ChatMessageUser{}, std::string(kBase) + "\ntool_call_id empty"},
      {ChatMessageUser{.tool_call_id = std::vector<std::string>{"a", "b"}}, std::string(kBase) + "\ntool_call_id a, b"},
      {ChatMessageAssistant{.model = "gpt"}, std::string(kBase) + "\nmodel gpt"},
      {ChatMessageTool{.tool_call_id = "c1"}, std::string(kBase) + "\ntool_call_id c1\nfunction empty"},
  };
  // The expected text is streamed so a failure names its case.
  for (const auto& c : cases) EXPECT_EQ(render(*chat_message_view(c.message, kAttachments)), c.shown) << c.shown;
}

TEST(ChatMessageView, ToolCalls) {
  ChatMessageAssistant none;
  // With tool_calls unset there is no "Tool calls" heading at all.
  EXPECT_EQ(render(*chat_message_view(none, kAttachments)), std::string(kBase) + "\nmodel empty");

  ChatMessageAssistant empty{.tool_calls = std::vector<ToolCall>{}};
  // An empty list still gives a blank line and the heading, with nothing under it.
  EXPECT_EQ(render(*chat_message_view(empty, kAttachments)), std::string(kBase) + "\nmodel empty\n\nTool calls");

  ToolCall first{.id = "c1", .function = "add", .call_type = "function"};
  // Arguments are listed under their label, one per row indented by two, as "  x 1".
  first.arguments.emplace("x", py::Any{py::Any::Int{1}});
  // The view is shown in debug form, with the quote and newline escaped.
  first.view = ToolCallContent{.title = "T", .format = "markdown", .content = "a\"b\n"};
  // A call with no arguments shows "arguments empty" alongside its parse error.
  ToolCall second{.id = "c2", .function = "f", .parse_error = "bad", .call_type = "function"};
  ChatMessageAssistant two{.tool_calls = std::vector<ToolCall>{first, second}};
  // At 120 columns the long view line stays on one row; calls are separated by a blank line.
  EXPECT_EQ(render(*chat_message_view(two, kAttachments), 120),
            std::string(kBase) +
                "\nmodel empty\n\nTool calls\n"
                "id c1\nfunction add\narguments\n  x 1\nparse_error empty\n"
                "view ToolCallContent { title: Some(\"T\"), format: \"markdown\", content: \"a\\\"b\\n\" }\n"
                "call_type function\n\n"
                "id c2\nfunction f\narguments empty\nparse_error bad\nview empty\ncall_type function");
}

TEST(ChatMessageView, ContentOnlyWhenNotEmpty) {
  // An empty string and an empty list both show no content rows and no blank line.
  EXPECT_EQ(render(*chat_message_view(ChatMessageBase{.content = std::string()}, kAttachments)), kBase);
  EXPECT_EQ(render(*chat_message_view(ChatMessageBase{.content = std::vector<Content>{}}, kAttachments)), kBase);
  // Non-empty content follows one blank line, with the attachment reference resolved.
  EXPECT_EQ(render(*chat_message_view(ChatMessageBase{.content = std::string("attachment://k")}, kAttachments)),
            std::string(kBase) + "\n\nresolved");
}

TEST(ChatMessageContentView, EveryContentKind) {
  inspect::json::JsonMap data;
  // A data map shows each entry as key and value, here "n 3".
  data.emplace("n", inspect::json::JsonValue(std::int64_t{3}));
  const struct {
    Content part;
    std::string shown;
  } cases[] = {
      {ContentText{.text = "attachment://k"}, "Text\nresolved"},
      {ContentReasoning{.reasoning = "think", .redacted = true},
       "Reasoning\nreasoning think\nsummary empty\nsignature empty\nredacted true"},
      {ContentImage{.image = "attachment://k", .detail = "auto"}, "Image\nimage attachment://k\ndetail auto"},
      {ContentAudio{.audio = "a.mp3", .format = "mp3"}, "Audio\naudio a.mp3\nformat mp3"},
      {ContentVideo{.video = "v.mp4", .format = "mp4"}, "Video\nvideo v.mp4\nformat mp4"},
      {ContentData{.data = data}, "Data\nn 3"},
      {ContentToolUse{.tool_type = "mcp", .id = "u1", .name = "search", .arguments = "{}", .result = ""},
       "Tool use\ntool_type mcp\nid u1\nname search\ncontext empty\narguments {}\nresult\nerror empty"},
      {ContentDocument{.document = "d.pdf", .filename = "d.pdf", .mime_type = "application/pdf"},
       "Document\ndocument d.pdf\nfilename d.pdf\nmime_type application/pdf"},
  };
  for (const auto& c : cases) {
    auto view = chat_message_content_view(std::vector<Content>{c.part}, kAttachments);
    EXPECT_EQ(render(*view), c.shown) << c.shown;
  }
  // Parts follow each other with one blank line between, none above the first.
  auto two = chat_message_content_view(std::vector<Content>{ContentText{.text = "a"}, ContentText{.text = "b"}},
                                       kAttachments);
  EXPECT_EQ(render(*two), "Text\na\n\nText\nb");
}

TEST(ChatMessageContentView, HeadingsDimAndTextsOnBlack) {
  auto view = chat_message_content_view(std::vector<Content>{ContentText{.text = "x"}}, kAttachments);
  // Drawn whole at width 10: row 0 is the "Text" heading, row 1 the text.
  auto grid = testing::draw_whole(*view, 10);
  EXPECT_TRUE(grid.at({0, 0}).style.effects.has(tuifw::Effect::Dim));
  // The text cell in row 1 has a dark black background.
  EXPECT_EQ(grid.at({5, 1}).style.back, tuifw::Color::dark(tuifw::BaseColor::Black));
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced::chat_message
