// The sample page as a whole: banner, headers, body sections and the remembered panel.
#include "review/screens/log/simplified/view.hpp"

#include <iostream>

#include <gtest/gtest.h>

#include "review/components/toggle.hpp"
#include "review/screens/log/simplified/header.hpp"
#include "tuifw/harness.hpp"
#include "review/log/simplified/records.hpp"

namespace vesk::review::screens::log::simplified::view {
namespace {

using inspect::log::EvalStatus;
using tuifw::Harness;
using namespace simplified::test;

// Puts a SampleView full-screen into a harness of the given size, 80 by 40 by default. The
// unique_ptr is moved into the root, so the raw pointer kept here is used only while the harness
// lives.
struct Page {
  Harness h;
  SampleView* view;
  explicit Page(tuifw::Vec2 size = {80, 40}) : h(size) {
    auto v = std::make_unique<SampleView>();
    view = v.get();
    h.root().add_fullscreen_layer(std::move(v));
  }
  // Sets the log and sample index, renders, and returns the whole screen text. The reset flag goes
  // straight to set_log_sample. Tests pass false when moving between samples of one log, so the
  // remembered panel is kept.
  std::string show(const inspect::log::EvalLog& log, std::optional<std::size_t> sample, bool reset = true) {
    view->set_log_sample(log, sample, reset);
    h.render();
    return h.screen();
  }
};

using Scores = py::Map<inspect::scorer::Score>;

// The section titles of the body, in order.
std::vector<std::string> titles(SampleView& view) {
  // Each body child should be a padded toggle. Its title gets "+" when expanded and "-" when
  // folded, and any other child yields "?", so a layout change shows in the comparison.
  std::vector<std::string> out;
  auto& page = view.body().page();
  for (std::size_t i = 0; i < page.len(); ++i) {
    auto* padded = dynamic_cast<tuifw::PaddedView*>(page.get_child(i));
    auto* toggle = padded ? dynamic_cast<components::toggle::ToggleViewBase*>(&padded->get()) : nullptr;
    out.push_back(toggle ? toggle->title().source() + (toggle->is_expanded() ? "+" : "-") : "?");
  }
  return out;
}

// A successful log draws no banner, so row 0 is the header's blank margin in the terminal's
// default colours. A cancelled log draws a dark red band in which only the status word is italic.
TEST(SampleView, Banner) {
  Page p;
  const std::string success = p.show(log_of(std::vector{sample(1)}), 0);
  EXPECT_EQ(p.h.row(0), "");  // no band: the header's top margin
  EXPECT_EQ(p.h.style_at({0, 0}).back, tuifw::Color::terminal_default());
  EXPECT_EQ(success.find("Log status"), std::string::npos);

  p.show(log_of(std::vector{sample(1)}, EvalStatus::Cancelled), 0);
  // The message starts at column 15, so "Log" covers 15 to 17 and "cancelled" starts at column 29.
  EXPECT_EQ(p.h.row(0), "               Log status is cancelled. Results may not be valid.");
  EXPECT_EQ(p.h.style_at({0, 0}).back, tuifw::Color::dark(tuifw::BaseColor::Red));
  EXPECT_TRUE(p.h.style_at({29, 0}).effects.has(tuifw::Effect::Italic));   // "cancelled"
  EXPECT_FALSE(p.h.style_at({15, 0}).effects.has(tuifw::Effect::Italic));  // "Log"
}

TEST(SampleView, SamplesAndSections) {
  Page p;
  // A log with no sample list and one with an empty list give different messages, and neither
  // shows a sample header.
  std::string screen = p.show(log_of(std::nullopt), std::nullopt);
  EXPECT_NE(screen.find("\nNo samples for this log."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Sample "), std::string::npos);
  screen = p.show(log_of(std::vector<inspect::log::EvalSample>{}), std::nullopt);
  EXPECT_NE(screen.find("\nNo active samples."), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Sample "), std::string::npos);

  // The first sample has a string id, two scores, and two error events with an info event between
  // them.
  auto failing = sample(std::string("s-1"), Scores{{"a", score("C")}, {"b", score("I")}});
  failing.events = {error_event("first"), inspect::event::Event(inspect::event::InfoEvent{}), error_event("second")};
  auto lone = sample(2, Scores{{"match", score("C", "4")}});
  auto unscored = sample(3, Scores{});
  auto log = log_of(std::vector{failing, lone, unscored});

  screen = p.show(log, 0);
  EXPECT_NE(screen.find(" Sample s-1"), std::string::npos) << screen;
  // The default score is the first by name that is C or I: a, correct.
  EXPECT_NE(screen.find(" Sample s-1                                                            Correct\n"),
            std::string::npos)
      << screen;
  // Errors and Score appear only because this sample has errors and scores, and of all sections
  // only Transcript starts folded.
  EXPECT_EQ(titles(*p.view), (std::vector<std::string>{"Input+", "Output+", "Errors+", "Score+", "Transcript-"}));
  EXPECT_NE(screen.find("first"), std::string::npos);
  EXPECT_NE(screen.find("second"), std::string::npos);
  EXPECT_NE(screen.find("▼ Target"), std::string::npos) << screen;  // open: the sample is not correct

  // Passing false keeps the body state while moving to the next sample of the same log.
  screen = p.show(log, 1, false);
  // The lone-scored sample has no errors, so the Errors section is not built.
  EXPECT_EQ(titles(*p.view), (std::vector<std::string>{"Input+", "Output+", "Score+", "Transcript-"}));
  EXPECT_NE(screen.find("Correct\n"), std::string::npos);
  // The lone score's answer ends in a blank row, so the target follows at once.
  EXPECT_NE(screen.find("│  ▶ Answer"), std::string::npos) << screen;
  EXPECT_NE(screen.find("▶ Answer                                                                  │\n │  ▶ Target"),
            std::string::npos)
      << screen;

  screen = p.show(log, 2, false);
  // An empty score map gives no Score section and no verdict beside the sample id.
  EXPECT_EQ(titles(*p.view), (std::vector<std::string>{"Input+", "Output+", "Transcript-"}));
  EXPECT_NE(screen.find(" Sample 3\n"), std::string::npos) << screen;  // no default score, no verdict
}

// The Transcript starts folded. Opened, it shows "Empty" when there are no messages and one folded
// entry per message, titled by role.
TEST(SampleView, Transcript) {
  Page p;
  auto s = sample(1);
  p.show(log_of(std::vector{s}), 0);
  // Child 2 is the Transcript here because this sample has neither errors nor scores.
  auto& transcript = static_cast<components::toggle::ToggleViewBase&>(
      static_cast<tuifw::PaddedView*>(p.view->body().page().get_child(2))->get());
  transcript.set_expanded(true);
  p.h.render();
  EXPECT_NE(p.h.screen().find("▼ Transcript\n   Empty"), std::string::npos) << p.h.screen();

  s.messages = {m::ChatMessage(m::ChatMessageUser{{{}, std::string("hi"), {}, {}}, {}}),
                m::ChatMessage(m::ChatMessageAssistant{{{}, std::string("hello"), {}, {}}, {}, "gpt"})};
  // Showing the sample again rebuilds the sections, so the test fetches the toggle from child 2
  // once more before expanding it.
  p.show(log_of(std::vector{s}), 0, false);
  EXPECT_EQ(titles(*p.view).back(), "Transcript-");  // rebuilt: collapsed again
  auto& again = static_cast<components::toggle::ToggleViewBase&>(
      static_cast<tuifw::PaddedView*>(p.view->body().page().get_child(2))->get());
  again.set_expanded(true);
  p.h.render();
  EXPECT_NE(p.h.screen().find("▼ Transcript\n    ▶ user\n    ▶ assistant"), std::string::npos) << p.h.screen();
}

// The panel the user was in is remembered across samples of one log and dropped when a log is
// opened with reset.
TEST(SampleView, RemembersThePanelAcrossSamples) {
  Page p;
  auto log = log_of(std::vector{sample(1, Scores{{"m", score("C")}}), sample(2), sample(3, Scores{{"m", score("I")}})});
  auto other = log_of(std::vector{sample(9, Scores{{"m", score("C")}})});
  auto& body = p.view->body();
  p.show(log, 0);
  EXPECT_EQ(body.panel(), body::BodyPanel::Input);
  EXPECT_EQ(body.page().focus_index(), 0u);

  // The user moves into the Output section: Down leaves the Input section's title and panel.
  for (int i = 0; i < 3 && body.panel() != body::BodyPanel::Output; ++i) p.h.key(tuifw::Key::Down);
  ASSERT_EQ(body.panel(), body::BodyPanel::Output);
  // Sample 2 has no scores, so Output is its second section, at index 1.
  p.show(log, 1, false);
  EXPECT_EQ(body.panel(), body::BodyPanel::Output);
  EXPECT_EQ(body.page().focus_index(), 1u);

  // Score remembered: a sample without scores keeps the focus on Input but the memory on Score.
  p.show(log, 0, false);
  ASSERT_TRUE(body.get().focus_view("score"));
  EXPECT_EQ(body.panel(), body::BodyPanel::Score);
  p.show(log, 1, false);
  // Sample 2 has no Score section, so focus falls back to Input at index 0 while the memory stays
  // on Score.
  EXPECT_EQ(body.page().focus_index(), 0u);
  EXPECT_EQ(body.panel(), body::BodyPanel::Score);
  p.show(log, 2, false);
  // Sample 3 has a score again, and the Score section sits at index 2 after Input and Output.
  EXPECT_EQ(body.page().focus_index(), 2u);

  // Opening a log starts at Input again.
  p.show(other, 0, true);
  EXPECT_EQ(body.panel(), body::BodyPanel::Input);
  EXPECT_EQ(body.page().focus_index(), 0u);
}

// Forty input lines make the body taller than a 24-row screen. Each wheel step moves the body's
// scroll offset by three rows, whether the pointer is over a title or a panel.
TEST(SampleView, TheWheelScrollsThreeRowsWhereverThePointerIs) {
  Page p({80, 24});
  auto tall = sample(1);
  std::string input;
  for (int i = 0; i < 40; ++i) input += "line " + std::to_string(i) + "\n";
  tall.input = inspect::log::SampleInput(input);
  p.show(log_of(std::vector{tall, sample(2)}), 0);
  auto& core = p.view->body().get().core();
  // Finds the text on screen and sends the wheel event at its position. A failed ASSERT ends only
  // this lambda call.
  const auto wheel = [&](tuifw::MouseKind kind, std::string_view over) {
    const auto at = p.h.find(over);
    ASSERT_TRUE(at) << over << "\n" << p.h.screen();
    p.h.send(tuifw::Event::mouse_event(kind, *at));
  };
  // Over the title of the focused Input section, over its panel, then over the Output panel,
  // which takes the focus on the way.
  wheel(tuifw::MouseKind::WheelDown, "▼ Input");
  EXPECT_EQ(core.offset().y, 3u);
  wheel(tuifw::MouseKind::WheelDown, "line 5");
  EXPECT_EQ(core.offset().y, 6u);
  wheel(tuifw::MouseKind::WheelUp, "line 9");
  EXPECT_EQ(core.offset().y, 3u);
  // Pages down, at most twenty times, until the output text is on screen.
  for (int i = 0; i < 20 && !p.h.find("the output"); ++i) p.h.key(tuifw::Key::PageDown);
  const std::size_t before = core.offset().y;
  wheel(tuifw::MouseKind::WheelUp, "the output");
  // Wheel up over the output scrolls back three rows and also moves the focus into the Output
  // panel.
  EXPECT_EQ(core.offset().y, before - 3);
  EXPECT_EQ(p.view->body().panel(), body::BodyPanel::Output);
}

// The header keeps its task, description, accuracy, sample id, verdict and first section title at
// widths 76, 80 and 40, even with long model names. Only the model's first seven characters must
// stay visible.
TEST(SampleView, HeaderRowsStayAtNarrowWidthsAndWithLongModels) {
  auto log = log_of(std::vector{sample(1, Scores{{"m", score("I")}})});
  log.eval.task_attribs["description"] = py::Any{py::Any::Str{"Guess how popular"}};
  inspect::log::EvalScore scored{};
  // A metric value of 0.75 shows in the header as "Acc 0.75".
  scored.metrics["accuracy"] = inspect::log::EvalMetric{"accuracy", inspect::log::MetricVal(0.75), {}, {}};
  log.results = inspect::log::EvalResults{1, 1, {scored}, {}};
  const struct {
    std::size_t width;
    std::string model;
  } cases[] = {{76, "azureai/Meta-Llama-3-1-405B-Instruct-jqf"}, {80, "openai/" + std::string(53, 'm')},
               {40, "ollama/gemma3"}};
  for (const auto& c : cases) {
    log.eval.model = c.model;
    // Each case gets a fresh page at its own width, so no earlier layout carries over.
    Page p({c.width, 24});
    const std::string screen = p.show(log, 0);
    for (const std::string part : {" Task popularity", " Guess how popular", "Acc 0.75", " Sample 1 ", "Incorrect",
                                   "▼ Input"})
      EXPECT_NE(screen.find(part), std::string::npos) << part << " at " << c.width << ":\n" << screen;
    EXPECT_NE(screen.find(" " + c.model.substr(0, 7)), std::string::npos) << screen;
  }
}

// Clearing empties the body's page, and after the next render the header's task name is gone from
// the screen.
TEST(SampleView, Clear) {
  Page p;
  p.show(log_of(std::vector{sample(1)}), 0);
  p.view->clear();
  p.h.render();
  EXPECT_EQ(p.view->body().page().len(), 0u);
  EXPECT_EQ(p.h.screen().find("popularity"), std::string::npos) << p.h.screen();
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified::view
