/*
 * Checks the text the run dialog builds from scores, content parts and model outputs, and also the
 * input placeholder taken from a docstring and the list of extra options. Most tests use the
 * RunText fixture, which turns styles off so the expected strings are bare text. A few tests
 * switch styles back on so they can match the escape sequences exactly. Text is expected to wrap
 * at 56 columns, so the fixture skips whenever a terminal size is found, because output would then
 * follow the terminal's width.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/task/run.hpp"
#include "inspect/model_fixture.hpp"
#include "term/size.hpp"
#include "term/style.hpp"

namespace vesk::commands::task::run {
namespace {

namespace m = inspect::model;
using inspect::model::testing::output_of;
using inspect::scorer::Scalar;
using inspect::scorer::Score;
using inspect::scorer::Value;

// Styles on or off for the test's duration; wrapping at 56 columns needs no terminal.
class RunText : public ::testing::Test {
 protected:
  // Skips whenever terminal_size yields a value, since every 56-column expectation holds only
  // without a terminal. force_colors(false) pins styles off whatever the environment says.
  void SetUp() override {
    if (term::terminal_size()) GTEST_SKIP() << "wraps to the terminal's width";
    term::force_colors(false);
  }
  // Passing nullopt drops the forced setting, so later tests see colour detection as it normally
  // is. This also undoes the force_colors(true) calls made inside single tests.
  void TearDown() override { term::force_colors(std::nullopt); }
};

// Builds a Score with only value and explanation set; every other member stays value-initialised.
Score score(Value value, std::optional<std::string> explanation = std::nullopt) {
  Score s{};
  s.value = std::move(value);
  s.explanation = std::move(explanation);
  return s;
}

// Only the exact strings "C" and "I" become Correct and Incorrect; "c" and "CI" stand as written.
// An explanation follows after a newline even when empty, which leaves a trailing newline. The
// 70-character explanation wraps to 56 and then 14 characters.
TEST_F(RunText, Scores) {
  const struct {
    Score score;
    std::string text;
  } cases[] = {
      {score(Scalar(std::string("C"))), "Correct"},
      {score(Scalar(std::string("I"))), "Incorrect"},
      {score(Scalar(std::string("c"))), "c"},
      {score(Scalar(std::string("CI"))), "CI"},
      {score(Scalar(std::int64_t{1})), "1"},
      {score(Scalar(0.5)), "0.5"},
      {score(Scalar(std::string("C")), ""), "Correct\n"},
      {score(Scalar(std::string("I")), "first\n\nsecond"), "Incorrect\nfirst\n\nsecond"},
      {score(Scalar(true), std::string(70, 'x')), "true\n" + std::string(56, 'x') + "\n" + std::string(14, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(to_dialog_info(c.score), c.text);
}

TEST_F(RunText, ScoreStyles) {
  // Styles stay on only until TearDown resets them.
  term::force_colors(true);
  EXPECT_EQ(to_dialog_info(score(Scalar(std::string("C")))), "\x1b[36mCorrect\x1b[39m");
  EXPECT_EQ(to_dialog_info(score(Scalar(std::string("I")))), "\x1b[31mIncorrect\x1b[39m");
  // Each explanation line dim and italic by itself, an empty one too.
  EXPECT_EQ(to_dialog_info(score(Scalar(std::int64_t{2}), "a\n")),
            "\x1b[2m2\x1b[22m\n\x1b[2m\x1b[3ma\x1b[23m\x1b[22m\n\x1b[2m\x1b[3m\x1b[23m\x1b[22m");
  // Each line gets its own opening and closing style sequence, so a style never spans a newline.
  EXPECT_EQ(wrapped_output("one\ntwo"), "\x1b[33mone\x1b[39m\n\x1b[33mtwo\x1b[39m");
}

// Each part kind gives a heading line followed by "field: value" lines. Redacted reasoning shows
// [REDACTED] in place of its text. Fields that are unset or empty are left out, so empty_reasoning
// shows only its signature.
TEST_F(RunText, ContentParts) {
  m::ContentReasoning redacted{};
  redacted.reasoning = "hidden";
  redacted.redacted = true;
  m::ContentReasoning empty_reasoning{};
  empty_reasoning.redacted = true;
  empty_reasoning.summary = "";
  empty_reasoning.signature = "sig";
  m::ContentToolUse tool{};
  tool.tool_type = "web_search";
  tool.id = "t1";
  tool.name = "search";
  tool.arguments = "{}";
  tool.result = "found";
  // Copies tool and adds context and error: context is printed between name and arguments, and
  // error is printed last.
  m::ContentToolUse tool_all = tool;
  tool_all.context = "ctx";
  tool_all.error = "boom";
  // An empty data part gives only its heading; one entry gives "k: 1".
  m::ContentData data{};
  m::ContentData one{};
  one.data["k"] = inspect::json::JsonValue(std::int64_t{1});

  const struct {
    m::Content content;
    std::string text;
  } cases[] = {
      {m::ContentText{std::string(60, 'y'), std::nullopt}, std::string(56, 'y') + "\nyyyy"},
      {redacted, "Reasoning\nreasoning: [REDACTED]"},
      {empty_reasoning, "Reasoning\nsignature: sig"},
      {m::ContentImage{"cat.png", "auto"}, "Image\nimage: cat.png\ndetail: auto"},
      {m::ContentAudio{"a.mp3", "mp3"}, "Audio\naudio: a.mp3\nformat: mp3"},
      {m::ContentVideo{"v.mp4", "mp4"}, "Video\nvideo: v.mp4\nformat: mp4"},
      {data, "Data"},
      {one, "Data\nk: 1"},
      {tool, "Tool use\ntool_type: web_search\nid: t1\nname: search\narguments: {}\nresult: found"},
      {tool_all,
       "Tool use\ntool_type: web_search\nid: t1\nname: search\ncontext: ctx\narguments: {}\nresult: found\n"
       "error: boom"},
      {m::ContentDocument{"d.pdf", "report.pdf", "application/pdf"},
       "Document\ndocument: d.pdf\nfilename: report.pdf\nmime_type: application/pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_dialog_info(c.content), c.text);
}

// Parts of one output are separated by a blank line, and so are separate text outputs. An empty
// text or no output gives "" when unstyled.
TEST_F(RunText, ModelOutput) {
  std::vector<m::Content> parts = {m::ContentImage{"i.png", "low"}, m::ContentText{"hello", std::nullopt}};
  EXPECT_EQ(to_dialog_info(output_of({parts})), "Image\nimage: i.png\ndetail: low\n\nhello");
  EXPECT_EQ(to_dialog_info(output_of({std::string("a"), std::string("b")})), "a\n\nb");
  EXPECT_EQ(to_dialog_info(output_of({std::string()})), "");
  EXPECT_EQ(to_dialog_info(output_of({})), "");
  term::force_colors(true);
  // An empty text still gives one (styled) line.
  EXPECT_EQ(to_dialog_info(output_of({std::string()})), "\x1b[33m\x1b[39m");
}

// What a model answered or a scorer wrote is shown, never sent to the terminal.
TEST_F(RunText, ControlsInResultsAreShown) {
  m::ContentToolUse tool{};
  tool.tool_type = "web\x1b[2J";
  tool.id = "t\u009b1";
  tool.result = "r\x07";
  EXPECT_EQ(to_dialog_info(output_of({std::string("hi\x1b]0;PWNED\x07")})), "hi␛]0;PWNED␇");
  EXPECT_EQ(to_dialog_info(tool),
            "Tool use\ntool_type: web␛[2J\nid: t\\u{9b}1\nname: \narguments: \nresult: r␇");
  EXPECT_EQ(to_dialog_info(score(Scalar(std::string("\x1b[8m")), "why\u009d")), "␛[8m\nwhy\\u{9d}");
}

// Traced from the cases: no docstring or no parameters gives "". A single parameter shows only its
// description when untyped or typed str, or its name when it has no description. The int-typed "n"
// gets "n: " in front. With two parameters, each is shown as "name: description" or as the name
// alone.
TEST(RunDialogText, InputPlaceholder) {
  auto doc = [](std::vector<py::DocstringParam> params) {
    py::Docstring d{};
    d.params = std::move(params);
    return std::optional<py::Docstring>(d);
  };
  const struct {
    std::optional<py::Docstring> doc;
    std::string placeholder;
  } cases[] = {
      {std::nullopt, ""},
      {doc({}), ""},
      {doc({{"question", "The question.", std::nullopt}}), "The question."},
      {doc({{"question", "The question.", "str"}}), "The question."},
      {doc({{"question", std::nullopt, "str"}}), "question"},
      {doc({{"n", "How many.", "int"}}), "n: How many."},
      {doc({{"a", "First.", std::nullopt}, {"b", std::nullopt, "str"}}), "a: First.\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(input_placeholder(c.doc), c.placeholder);
}

// The scoring note appears only when score is set and the second argument is false. Task args are
// joined with ", " and tags follow on their own entry.
TEST(RunDialogText, AdditionalOptions) {
  Args args;
  EXPECT_TRUE(additional_options(args, false).empty());
  args.score = true;
  EXPECT_EQ(additional_options(args, false), std::vector<std::string>{"Output will be scored"});
  EXPECT_TRUE(additional_options(args, true).empty());
  args.task_args = {"a=1", "b=2"};
  args.tags = {"x"};
  EXPECT_EQ(additional_options(args, true), (std::vector<std::string>{"Task args: a=1, b=2", "Tags: x"}));
}

}  // namespace
}  // namespace vesk::commands::task::run
