// Records are built with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The advanced page of a log: banner, log attributes, eval spec, plan, results, halt error and
// the active sample.
#include <gtest/gtest.h>

#include "render.hpp"
#include "review/screens/log/advanced/eval_plan.hpp"
#include "review/screens/log/advanced/eval_spec.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "review/screens/log/screen.hpp"
#include "test_support.hpp"

namespace vesk::review::screens::log::advanced {
namespace {

using namespace inspect::log;
using testing::render;

// The plan is named "plan", which keeps the name row out of the plan view (see EvalPlanView
// below).
EvalLog make_log() {
  EvalLog log;
  log.status = EvalStatus::Success;
  log.version = 2;
  log.location = "/logs/a.eval";
  log.plan.name = "plan";
  log.eval.created = py::EpochMillis(rfc3339::Timestamp{1714564803, 250'000'000});
  return log;
}

// Only the page layout is rendered, 70 columns wide, so the scroll view's frame height plays no
// part.
std::string page_text(const EvalLog& log, std::optional<std::size_t> sample, bool expanded = false) {
  view::AdvancedView page;
  page.set_log_sample(std::make_shared<const EvalLog>(log), sample);
  if (expanded) testing::expand_all(page.page_layout());
  return render(page.page_layout(), 70);
}

TEST(AdvancedView, CollapsedPage) {
  // With no sample, results or error, the page is a leading blank row, three attribute rows and
  // three collapsed sections.
  EXPECT_EQ(page_text(make_log(), std::nullopt),
            "\n location /logs/a.eval\n status success\n version 2\n\n ▶ Eval spec\n ▶ Eval plan\n ▶ Results");

  // A cancelled status adds a banner, an error adds a Halt error section, and sample index 1 (id
  // 7) adds the active sample.
  EvalLog log = make_log();
  log.status = EvalStatus::Cancelled;
  log.error = inspect::error::EvalError{.message = "m", .traceback = "tb"};
  log.samples = std::vector<EvalSample>(2);
  (*log.samples)[1].id = std::int32_t{7};
  view::AdvancedView page;
  const auto held = std::make_shared<const EvalLog>(log);
  page.set_log_sample(held, 1);
  auto grid = testing::draw_whole(page.page_layout(), 70);
  const std::string shown = tuifw::grid_text(grid);
  // The 50-character banner text is centred in 70 columns, so it gets (70 - 50) / 2 = 10 leading
  // spaces.
  EXPECT_EQ(shown.substr(0, shown.find("\n ▶ Eval spec")),
            "          Log status is cancelled. Results may not be valid.\n"
            "\n location /logs/a.eval\n status cancelled\n version 2\n");
  // The active sample is headed by its id, 7, not its index, 1, and its rows are indented under
  // that heading.
  EXPECT_NE(shown.find(" ▶ Results\n ▶ Halt error\n\n Active sample 7\n   epoch 0\n   setup empty\n\n    ▶ Metadata"),
            std::string::npos)
      << shown;
  // The red background starts at column 0, left of the banner text, so it covers the row's leading
  // blanks too.
  EXPECT_EQ(grid.at({0, 0}).style.back, tuifw::Color::dark(tuifw::BaseColor::Red));
  // Column 24 is 10 leading spaces plus the 14 characters of "Log status is ", so it holds the
  // first letter of "cancelled".
  EXPECT_TRUE(grid.at({24, 0}).style.effects.has(tuifw::Effect::Italic));  // "cancelled"
  auto at = shown.find("Active sample 7");
  ASSERT_NE(at, std::string::npos);

  // Index out of range: no sample, no crash.
  page.set_log_sample(held, 5);
  EXPECT_EQ(render(page.page_layout(), 70).find("Active sample"), std::string::npos);
}

TEST(AdvancedView, ResultsScoresAndHaltError) {
  EvalLog log = make_log();
  // Unset results show "None" once expanded.
  EXPECT_NE(page_text(log, std::nullopt, true).find(" ▼ Results\n   None"), std::string::npos);

  // With results set, their rows appear, and a nested Scores section shows "None" while the list
  // of scores is unset.
  log.results = EvalResults{.total_samples = 3, .completed_samples = 2};
  EXPECT_NE(page_text(log, std::nullopt, true)
                .find(" ▼ Results\n   total_samples 3\n   completed_samples 2\n   metadata empty\n\n"
                      "    ▼ Scores\n      None"),
            std::string::npos)
      << page_text(log, std::nullopt, true);

  // Score "a" has one metric and an unscored count. Score "b" has neither, and its entry follows
  // "a" after a blank row.
  EvalScore a{.name = "a", .scorer = "match", .unscored_samples = 1};
  a.metrics.emplace("accuracy", EvalMetric{.name = "accuracy", .value = MetricVal(0.5)});
  EvalScore b{.name = "b", .scorer = "match"};
  log.results->scores = {a, b};
  // The traceback's final newline does not reach the page, as the expected text "\n\n   tb" shows.
  log.error = inspect::error::EvalError{.message = "m", .traceback = "tb\n"};
  const std::string shown = page_text(log, std::nullopt, true);
  EXPECT_NE(shown.find("    ▼ Scores\n      name a\n      scorer match\n      reducer empty\n"
                       "      scored_samples\n      unscored_samples 1\n      params empty\n"
                       "      metrics\n        accuracy 0.5\n      metadata empty\n\n      name b\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find(" ▼ Halt error\n   message m\n\n   tb"), std::string::npos) << shown;
}

TEST(AdvancedView, ResizedThereAndBackShowsTheFirstFrameAgain) {
  // On the log screen, a location row exactly as wide as the page inside its margins at 120
  // columns, which wraps at 80. Short pages fit, tall ones (every section open) scroll.
  EvalLog log = make_log();
  // "/" plus 108 'l' makes a 109-character location.
  log.location = "/" + std::string(108, 'l');
  for (const bool expanded : {false, true}) {
    // Each pass builds a new harness and a new screen, so the expanded run shares no state with
    // the collapsed one.
    tuifw::Harness h({120, 40});
    auto screen = std::make_unique<screen::LogScreen>();
    auto& shown = *screen;
    // The reference taken above stays valid after the move, because moving the unique_ptr does not
    // move the screen it owns.
    h.root().add_fullscreen_layer(std::move(screen));
    shown.advanced_view().set_log_sample(std::make_shared<const EvalLog>(log), std::nullopt);
    if (expanded) testing::expand_all(shown.advanced_view().page_layout());
    shown.set_active(screen::LogScreen::kAdvancedPage);
    h.render();
    // This first frame, at 120 by 40 with the advanced page active, is the reference the later
    // frames must equal.
    const std::string first = h.screen();
    ASSERT_NE(first.find(" version 2"), std::string::npos) << first;
    // A few frames at each size: later frames ask the page at other sizes than the first.
    for (const tuifw::Vec2 size : {tuifw::Vec2{80, 40}, tuifw::Vec2{120, 40}}) {
      // The screen goes to 80 columns and then back to 120, drawing three frames at each size.
      h.root().set_screen_size(size);
      for (int frame = 0; frame < 3; ++frame) h.render();
    }
    // Back at 120 columns, the screen must match the first frame cell for cell.
    EXPECT_EQ(h.screen(), first) << expanded;
    // Switching to the simplified page and back again must also restore the same frame.
    for (const std::size_t page : {screen::LogScreen::kSimplifiedPage, screen::LogScreen::kAdvancedPage}) {
      shown.set_active(page);
      h.render();
    }
    EXPECT_EQ(h.screen(), first) << expanded;
  }
}

// A sample of an agent run of `turns` turns: a task, then per turn an assistant message and a
// tool message answering it; model event t's input is the first 2t + 1 messages, shared with
// the other events, as a read of a current log gives it.
EvalSample agent_sample(std::size_t turns) {
  namespace ev = inspect::event;
  using namespace inspect::model;
  EvalSample s;
  // At turn t, the pool holds the task plus two messages per earlier turn, 1 + 2t in all (for
  // example 5 at t = 2).
  std::vector<py::Shared<ChatMessage>> pool;
  // Each message goes both into the sample's transcript and into the pool that later events take
  // as input.
  auto add = [&](ChatMessage m) {
    s.messages.push_back(m);
    pool.emplace_back(std::move(m));
  };
  add(ChatMessageUser{.base = {.content = std::string("Find out why the build fails.")}});
  for (std::size_t t = 0; t < turns; ++t) {
    ev::ModelEvent e;
    e.base.event_name = "model";
    e.base.timestamp = py::EpochMillis(rfc3339::Timestamp{1714564803, 0});
    e.model = "m";
    // The event's input is taken from the pool before this turn's assistant and tool messages are
    // added, so it holds only what came before.
    e.input = pool;
    // Each answer starts with its turn number, so the transcript's messages differ from one
    // another.
    const std::string answer = "Turn " + std::to_string(t) + ": " + std::string(2000, 'a');
    ChatCompletionChoice choice;
    choice.message.base.content = answer;
    e.output.choices.push_back(std::move(choice));
    s.events.emplace_back(std::move(e));
    add(ChatMessageAssistant{.base = {.content = answer}});
    add(ChatMessageTool{.base = {.content = std::string(2000, 't')}});
  }
  return s;
}

// Each model event of a long run references the whole conversation so far, yet the page costs
// what the sample holds: building it, and opening its transcript, make a number of views that
// grows with the turns, not with their square.
TEST(AdvancedView, ALongAgentRunBuildsViewsInProportionToItsTurns) {
  // built counts views right after set_log_sample. opened counts them after the Events section is
  // expanded and the page is drawn at 100 by 40.
  std::size_t built[2] = {}, opened[2] = {};
  const std::size_t turns[2] = {50, 200};
  for (std::size_t i = 0; i < 2; ++i) {
    auto log = std::make_shared<EvalLog>(make_log());
    log->samples = std::vector<EvalSample>{agent_sample(turns[i])};
    view::AdvancedView page;
    page.set_log_sample(log, 0);
    built[i] = testing::count_views(page.page_layout());
    auto events = testing::find_sections(page.page_layout(), "Events");
    ASSERT_EQ(events.size(), 1u);
    events[0]->set_expanded(true);
    tuifw::draw_view(page, {100, 40});
    opened[i] = testing::count_views(page.page_layout());
    EXPECT_EQ(testing::find_sections(page.page_layout(), "model").size(), turns[i]);
  }
  // Going from 50 to 200 turns may add at most ten views before the events open. After opening, at
  // most five times as many views are allowed, while growth with the square of the turns would
  // give sixteen times.
  EXPECT_LE(built[1], built[0] + 10) << built[0] << " " << built[1];
  EXPECT_LE(opened[1], 5 * opened[0]) << opened[0] << " " << opened[1];
}

TEST(EvalSpecView, AttributesDatasetAndScorers) {
  // A fixed +05:30 zone makes the creation time render the same on every machine. The test expects
  // 1714564803 s plus 250 ms to show as 17:30:03.250+05:30.
  test_support::ScopedEnv tz("TZ", "<+0530>-5:30");
  EvalSpec spec;
  spec.eval_id = "e";
  spec.created = py::EpochMillis(rfc3339::Timestamp{1714564803, 250'000'000});
  spec.task_version = std::uint32_t{3};
  spec.tags = std::vector<std::string>{"a", "b"};
  spec.revision = EvalRevision{.origin = "git@x", .commit = "abc"};
  // Integer and text sample ids are joined with ", " in their stored order.
  spec.dataset.sample_ids = std::vector<SampleId>{std::int32_t{1}, std::int32_t{2}, std::string("x")};
  auto view = eval_spec::eval_spec_view(spec);
  testing::expand_all(*view);
  const std::string shown = render(*view, 70);
  EXPECT_NE(shown.find("eval_set_id empty\neval_id e\nrun_id\ncreated 2024-05-01T17:30:03.250+05:30\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("task_version 3\n"), std::string::npos);
  EXPECT_NE(shown.find("tags a, b\n"), std::string::npos);
  EXPECT_NE(shown.find("revision git@x abc\n"), std::string::npos);
  EXPECT_NE(shown.find("metrics empty\n\n ▼ Dataset\n   name empty\n   location empty\n   samples\n   shuffled\n"
                       "   sample_ids 1, 2, x\n\n ▼ Scorers\n   None"),
            std::string::npos)
      << shown;

  // An empty scorer list shows "empty", while an unset one shows "None".
  spec.scorers = std::vector<EvalScorer>{};
  view = eval_spec::eval_spec_view(spec);
  testing::expand_all(*view);
  EXPECT_NE(render(*view, 70).find(" ▼ Scorers\n   empty"), std::string::npos);
  ::tzset();
}

TEST(EvalSpecView, ScorerLinesWithMetricsAndAnEmptyLineBetween) {
  MetricGroups groups;
  groups.emplace("*", std::vector<EvalMetricDefinition>{EvalMetricDefinition{.name = "accuracy"}});
  std::vector<EvalScorer> scorers{EvalScorer{.name = "s1", .metrics = Metrics(groups)}, EvalScorer{.name = "s2"}};
  std::string joined;
  // Joining every line with "|" exposes line boundaries. The empty line between the two scorers
  // appears as "||", and the metric group's key heads an indented row.
  for (const auto& line : eval_spec::scorer_lines(scorers)) joined += line.source() + "|";
  EXPECT_EQ(joined, "name s1|options empty|metrics\n  * |metadata empty||name s2|options empty|metrics empty|"
                    "metadata empty|");
}

TEST(EvalPlanView, NameHeadingStepsAndFinish) {
  EvalPlanStep generate{.solver = "generate"};
  EvalPlanStep prompt{.solver = "prompt_template"};
  prompt.params.emplace("template", py::Any{py::Any::Str{"{prompt}"}});
  // A plan named "plan" shows no name row. A "Steps" heading appears only when there is a name row
  // or a finish, and it is preceded by a blank row. A step's params are indented under its solver,
  // while the finish shows as "Finish" followed by its params.
  const struct {
    EvalPlan plan;
    std::string shown;
  } cases[] = {
      {EvalPlan{.name = "plan", .steps = {prompt, generate}}, "prompt_template\n  template {prompt}\ngenerate"},
      {EvalPlan{.name = "mine", .steps = {generate, generate}}, "name mine\n\nSteps\ngenerate\ngenerate"},
      {EvalPlan{.name = "plan", .finish = generate}, "\nSteps\nFinish"},
      {EvalPlan{.name = "mine"}, "name mine"},
      {EvalPlan{.name = "plan", .steps = {generate}, .finish = prompt},
       "\nSteps\ngenerate\nFinish\n  template {prompt}"},
  };
  for (const auto& c : cases) EXPECT_EQ(render(*eval_plan::eval_plan_view(c.plan)), c.shown) << c.shown;
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced
