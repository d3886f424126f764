// A chat message of the transcript: attribute lines, tool calls and content.
#include "review/screens/log/simplified/chat_message.hpp"

#include <gtest/gtest.h>

#include "tuifw/harness.hpp"

namespace vesk::review::screens::log::simplified::chat_message {
namespace {

namespace m = inspect::model;

// Draws the view on a 100 by 30 grid and returns its text, so each case is checked by what a
// reader sees rather than by the views built.
std::string text_of(tuifw::View& view) { return tuifw::grid_text(tuifw::draw_view(view, {100, 30})); }

TEST(ChatMessageView, AttributesToolCallsAndContent) {
  // An empty but present tool call list still shows the "Tool calls" heading, while the empty
  // content adds nothing under it.
  m::ChatMessageAssistant empty_calls{};
  empty_calls.tool_calls = std::vector<m::ToolCall>{};
  empty_calls.base.content = std::string();

  m::ChatMessageAssistant calls{};
  calls.model = "gpt";
  calls.base.source = "generate";
  calls.base.content = std::string("Let me add.");
  m::ToolCall add{};
  add.id = "c1";
  add.function = "add";
  add.arguments = {{"x", py::Any{py::Any::Int{1}}}};
  add.call_type = "function";
  // Copying `add` keeps its function and call type, so the second call differs only in id, empty
  // arguments, a parse error and a view; the view is then drawn in its debug form with the quotes
  // escaped.
  m::ToolCall viewed = add;
  viewed.id = "c2";
  viewed.arguments = {};
  viewed.parse_error = "bad json";
  viewed.view = m::ToolCallContent{"Title", "markdown", "a \"b\""};
  calls.tool_calls = std::vector<m::ToolCall>{add, viewed};

  m::ChatMessageTool tool{};
  tool.tool_call_id = "c1";
  tool.function = "add";
  tool.base.content = std::vector<m::Content>{m::ContentText{"2", {}}};

  m::ChatMessageUser user{};
  user.base.content = std::string();
  // The user message has empty content and only a tool call id, which the view does not show, so
  // this case draws nothing at all.
  user.tool_call_id = std::vector<std::string>{"hidden"};

  const struct {
    const char* what;
    m::ChatMessage message;
    std::string text;
  } cases[] = {
      {"empty tool call list, empty content", empty_calls, "Tool calls"},
      {"tool calls",
       calls,
       "source generate\nmodel gpt\n\nTool calls\nid c1\nfunction add\narguments\n  x 1\nparse_error empty\n"
       "view empty\ncall_type function\n\nid c2\nfunction add\narguments empty\nparse_error bad json\n"
       "view ToolCallContent { title: Some(\"Title\"), format: \"markdown\", content: \"a \\\"b\\\"\" }\n"
       "call_type function\n\nLet me add."},
      {"tool message", tool, "tool_call_id c1\nfunction add\n\n2"},
      {"nothing to show", user, ""},
  };
  for (const auto& c : cases) {
    auto view = chat_message_view(c.message);
    EXPECT_EQ(text_of(*view), c.text) << c.what;
  }
  // The user case is empty because the view holds no children, not because it draws blank rows.
  EXPECT_EQ(chat_message_view(user)->len(), 0u);
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified::chat_message
