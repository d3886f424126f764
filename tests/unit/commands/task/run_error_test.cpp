#include <string>

#include <gtest/gtest.h>

#include "commands/task/run.hpp"
#include "py/py_fixture.hpp"
#include "term/size.hpp"

namespace vesk::commands::task::run {
namespace {

constexpr const char* kOpenAiMissing =
    "PrerequisiteError: [bold]ERROR[/bold]: OpenAI API requires optional dependencies. "
    "Install with:\n\n[bold]pip install openai[/bold]";
constexpr const char* kOpenAiMessage =
    "Missing required package for OpenAI API\n\nTask model requires the openai Python package. "
    "Install it by running 'uv pip install openai'.";

TEST(FrameworkErrorMessage, RecognisedTexts) {
  const struct {
    std::string text;
    std::optional<std::string> message;
  } cases[] = {
      {kOpenAiMissing, kOpenAiMessage},
      // Both patterns match: the missing package wins.
      {std::string(kOpenAiMissing) + "\nERROR: Unable to initialise OpenAI client",
       kOpenAiMessage},
      // Anything between the package and the closing tag: no missing-package match.
      {"PrerequisiteError: [bold]ERROR[/bold]: X requires it:\n[bold]pip install x>=2[/bold]",
       std::nullopt},
      {"PrerequisiteError: [bold]ERROR[/bold]: Google API requires optional dependencies. "
       "Install with:\n\n[bold]pip install google-genai[/bold]",
       std::nullopt},
      // The first install instruction that fits is taken, lazily.
      {"PrerequisiteError: [bold]ERROR[/bold]: A B requires x [bold]pip install a[/bold] "
       "[bold]pip install b[/bold]",
       "Missing required package for A B\n\nTask model requires the a Python package. "
       "Install it by running 'uv pip install a'."},
      {"PrerequisiteError: ERROR: Unable to initialise Anthropic client\n\nNo "
       "[bold][blue]ANTHROPIC_API_KEY[/blue][/bold] defined in the environment.",
       "Error initializing Anthropic\n\nMissing one of: ANTHROPIC_API_KEY"},
      // Names anywhere in the text, in order, repeats kept, line breaks kept.
      {"[bold][blue]A[/blue][/bold] ERROR: Unable to initialise OpenAI client: "
       "[bold][blue]B\nC[/blue][/bold] or [bold][blue]A[/blue][/bold]",
       "Error initializing OpenAI\n\nMissing one of: A, B\nC, A"},
      {"ERROR: Unable to initialise My Client client", "Error initializing My Client\n\nMissing one of: "},
      {"ERROR: Unable to initialise Azure-AI client", std::nullopt},
      {"ERROR: Unable to initialise v1.2 client", std::nullopt},
      {"error: Unable to initialise OpenAI client", std::nullopt},
      // Word characters of every script, combining marks and connector punctuation.
      {"ERROR: Unable to initialise Ελληνικά e\xCC\x81\xE2\x80\xBF_9 client",
       "Error initializing Ελληνικά e\xCC\x81\xE2\x80\xBF_9\n\nMissing one of: "},
      {"ValueError: Model name 'x' should be in the format of <api_name>/<model_name>.", std::nullopt},
      // Text that is not UTF-8 matches nothing.
      {"ERROR: Unable to initialise \xff client", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(framework_error_message(c.text), c.message) << c.text;
}

// Openings that are never closed, over 2 MB: the searches stay linear (quadratic growth would
// run into the test timeout), and a closing at the very end is still found.
TEST(FrameworkErrorMessage, LongTextsOfUnclosedOpenings) {
  std::string text;
  while (text.size() < (2u << 20)) text += "PrerequisiteError: [bold]ERROR[/bold]: a requires [bold][blue]x ";
  EXPECT_EQ(framework_error_message(text), std::nullopt);
  EXPECT_EQ(framework_error_message("ERROR: Unable to initialise A client " + text + "[/blue][/bold]"),
            "Error initializing A\n\nMissing one of: " + text.substr(text.find("[blue]") + 6));
  EXPECT_EQ(framework_error_message(text + "[bold]pip install b[/bold]"),
            "Missing required package for a\n\nTask model requires the b Python package. "
            "Install it by running 'uv pip install b'.");
}

class RewriteRunError : public py::testing::PyTest {};

TEST_F(RewriteRunError, FrameworkErrorsBecomeWrappedMessages) {
  if (term::terminal_size()) GTEST_SKIP() << "wraps to the terminal's width";
  run("class PrerequisiteError(Exception): pass");
  // Without a terminal the message is wrapped at 60 columns.
  Error out = rewrite_run_error(raised(
      "raise PrerequisiteError('[bold]ERROR[/bold]: OpenAI API requires optional dependencies. "
      "Install with:\\n\\n[bold]pip install openai[/bold]')"));
  ASSERT_TRUE(out.is<Error::General>());
  EXPECT_EQ(out.get<Error::General>()->message,
            "Missing required package for OpenAI API\n\n"
            "Task model requires the openai Python package. Install it by\n"
            "running 'uv pip install openai'.");

  out = rewrite_run_error(raised("raise PrerequisiteError('ERROR: Unable to initialise X client')"));
  ASSERT_TRUE(out.is<Error::General>());
  EXPECT_EQ(out.get<Error::General>()->message, "Error initializing X\n\nMissing one of:");
}

TEST_F(RewriteRunError, OtherErrorsPassUnchanged) {
  Error py = raised("raise ValueError('ERROR: unable to initialise X client')");
  Error out = rewrite_run_error(py);
  EXPECT_EQ(py::as_exception(out), py::as_exception(py));

  // The missing-model message is never examined.
  out = rewrite_run_error(Error::missing_required_model());
  ASSERT_TRUE(out.is<Error::General>());
  EXPECT_EQ(out.get<Error::General>()->message,
            "Missing required model\n\nSpecify --model or set VESK_MODEL or INSPECT_EVAL_MODEL.");
  EXPECT_TRUE(rewrite_run_error(Error::canceled()).is<Error::Canceled>());
}

}  // namespace
}  // namespace vesk::commands::task::run
