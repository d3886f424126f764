// The views inside the sample sections: input, output, errors, target and message content.
#include <gtest/gtest.h>

#include "inspect/model_fixture.hpp"
#include "review/screens/log/simplified/chat_message.hpp"
#include "review/screens/log/simplified/errors.hpp"
#include "review/screens/log/simplified/input.hpp"
#include "review/screens/log/simplified/output.hpp"
#include "review/screens/log/simplified/target.hpp"
#include "review/theme.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::screens::log::simplified {
namespace {

namespace m = inspect::model;
using inspect::model::testing::output_of;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::Grid;
using tuifw::Vec2;

// Draws into a 40 by 20 grid unless a size is given, and returns the text.
std::string text_of(tuifw::View& view, Vec2 size = {40, 20}) { return tuifw::grid_text(tuifw::draw_view(view, size)); }

// True when the cell is both dim and italic, the style expected for the "Empty" placeholder.
bool dim_italic(const Grid& g, Vec2 at) {
  const auto& e = g.at(at).style.effects;
  return e.has(Effect::Dim) && e.has(Effect::Italic);
}

// Builds a user message whose content is either plain text or a list of parts.
m::ChatMessage user(m::ChatMessageContent content) {
  m::ChatMessageUser u{};
  u.base.content = std::move(content);
  return u;
}

// Empty text and empty message lists show "Empty". Text input keeps its line breaks, and messages
// follow one per row whatever their role or content form. Output choices are separated by a blank
// row, and an empty first choice still leaves its row and the blank before "b".
TEST(SampleSections, InputAndOutput) {
  const struct {
    const char* what;
    std::unique_ptr<tuifw::View> view;
    std::string text;
  } cases[] = {
      {"empty text", input::input_view(inspect::log::SampleInput(std::string())), "Empty"},
      {"empty list", input::input_view(inspect::log::SampleInput(std::vector<m::ChatMessage>{})), "Empty"},
      {"text", input::input_view(inspect::log::SampleInput(std::string("What is\n2 + 2?"))), "What is\n2 + 2?"},
      {"messages follow each other",
       input::input_view(inspect::log::SampleInput(std::vector<m::ChatMessage>{
           user(std::string("first")), m::ChatMessage(m::ChatMessageBase{{}, std::string("system"), {}, {}}),
           user(std::vector<m::Content>{m::ContentText{"third", {}}})})),
       "first\nsystem\nthird"},
      {"no choices", output::output_view(output_of({})), "Empty"},
      {"choices", output::output_view(output_of({std::string("a"), std::string("b")})), "a\n\nb"},
      {"empty choice", output::output_view(output_of({std::string(), std::string("b")})), "\n\nb"},
  };
  // The case name is printed with each failure to tell the cases apart.
  for (const auto& c : cases) EXPECT_EQ(text_of(*c.view), c.text) << c.what;

  auto empty = input::input_view(inspect::log::SampleInput(std::string()));
  // Both checked cells, column 0 and column 4, lie inside the five letters of "Empty" on the first
  // row.
  EXPECT_TRUE(dim_italic(tuifw::draw_view(*empty, {10, 2}), {0, 0}));
  auto none = output::output_view(output_of({}));
  EXPECT_TRUE(dim_italic(tuifw::draw_view(*none, {10, 2}), {4, 0}));
}

// A reasoning part marked redacted shows "[REDACTED]" instead of its text. An audio part is shown
// as a debug-style dump of its fields. Parts are separated by blank rows.
TEST(SampleSections, ContentParts) {
  m::ContentReasoning reasoning{};
  reasoning.reasoning = "the hidden chain";
  reasoning.redacted = true;
  std::vector<m::Content> parts{m::ContentText{"hello", {}}, reasoning, m::ContentAudio{"a.mp3", "mp3"}};
  auto view = chat_message::chat_message_content_view(m::ChatMessageContent(parts));
  EXPECT_EQ(text_of(*view),
            "hello\n\nReasoning: [REDACTED]\n\nAudio(\n    ContentAudio {\n        audio: \"a.mp3\",\n"
            "        format: \"mp3\",\n    },\n)");
  // An empty list of parts gives a view with no children.
  EXPECT_EQ(chat_message::chat_message_content_view(m::ChatMessageContent(std::vector<m::Content>{}))->len(), 0u);
  // A long text wraps at the width.
  auto long_text = chat_message::chat_message_content_view(m::ChatMessageContent(std::string("aaaa bbbb cccc")));
  // At width 9, "aaaa bbbb" fills exactly nine columns, so the break comes at the following space
  // and "cccc" starts the next row.
  EXPECT_EQ(text_of(*long_text, {9, 5}), "aaaa bbbb\ncccc");
}

TEST(SampleSections, Errors) {
  // The traceback holds a 32-character line, two spaces and thirty x's, wider than the 20-column
  // grid. Its last lines are blank or only whitespace.
  std::vector<inspect::error::EvalError> errors{{"first failed", "Traceback:\n  " + std::string(30, 'x') + "\n\n \t\n"},
                                                {"second", "tb2"}};
  // Each error shows its message, a blank row, then its traceback, with a blank row before the
  // next error.
  auto view = errors::errors_view(errors);
  auto grid = tuifw::draw_view(*view, {20, 20});
  // The long traceback line is cut, not wrapped, and the trailing blank lines are gone.
  EXPECT_EQ(tuifw::grid_text(grid),
            "first failed\n\nTraceback:\n  " + std::string(18, 'x') + "\n\nsecond\n\ntb2");
  // Eight rows: message, blank, two traceback rows, blank, message, blank and "tb2"; the dropped
  // trailing lines add none.
  EXPECT_EQ(view->required_size({20, 20}).y, 8u);
  const auto& s = grid.at({0, 0}).style;
  // The first message cell is bold light red.
  EXPECT_EQ(s.front, Color::light(BaseColor::Red));
  EXPECT_TRUE(s.effects.has(Effect::Bold));
  // No errors give a view with no children.
  EXPECT_EQ(errors::errors_view({})->len(), 0u);
}

// An empty string or empty list shows a dim "<not specified>". A list shows its items separated by
// blank rows, and real targets are drawn in light cyan.
TEST(SampleSections, Target) {
  const struct {
    inspect::log::Target target;
    std::string text;
    bool placeholder;
  } cases[] = {
      {inspect::log::Target(std::string("42")), "42", false},
      {inspect::log::Target(std::string()), "<not specified>", true},
      {inspect::log::Target(std::vector<std::string>{}), "<not specified>", true},
      {inspect::log::Target(std::vector<std::string>{"a", "b c"}), "a\n\nb c", false},
  };
  for (const auto& c : cases) {
    auto view = target::target_view(c.target);
    auto grid = tuifw::draw_view(*view, {20, 5});
    EXPECT_EQ(tuifw::grid_text(grid), c.text);
    const auto& s = grid.at({0, 0}).style;
    if (c.placeholder) {
      EXPECT_TRUE(s.effects.has(Effect::Dim)) << c.text;
    } else {
      EXPECT_EQ(s.front, Color::light(BaseColor::Cyan)) << c.text;
    }
  }
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified
