// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The event transcript: the tree of sections from the walk, the body of every event kind, and
// the transcripts of real logs drawn whole.
#include "review/screens/log/advanced/events.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "inspect/log/access.hpp"
#include "own_logs.hpp"
#include "py/py.hpp"
#include "review/screens/log/advanced/event.hpp"
#include "review/screens/log/advanced/section.hpp"
#include "review/theme.hpp"
#include "rfc3339/rfc3339.hpp"
#include "test_support.hpp"
#include "view_tree.hpp"

namespace vesk::review::screens::log::advanced {
namespace {

namespace ev = inspect::event;
using testing::draw_whole;
using testing::expand_all;
using testing::rows;

// Transcripts here have no attachments to resolve.
const event::Attachments kNoAttachments;
constexpr std::int64_t kMay1 = 1714564803;  // 2024-05-01T12:00:03Z

// Every event built here shares one timestamp and working_start 1.5, so bodies differ only by kind
// and span id.
ev::BaseEvent base(std::string kind, std::optional<std::string> span_id = std::nullopt) {
  ev::BaseEvent b;
  b.event_name = std::move(kind);
  b.span_id = std::move(span_id);
  // The 250,000,000 nanoseconds show as .250 in the formatted timestamp.
  b.timestamp = py::EpochMillis(rfc3339::Timestamp{kMay1, 250'000'000});
  b.working_start = 1.5;
  return b;
}

ev::Event span_begin(std::string id, std::string name) {
  ev::SpanBeginEvent e;
  e.base = base("span_begin");
  e.id = std::move(id);
  e.name = std::move(name);
  return e;
}
// A span end names the span it closes through its base span_id, while a span begin holds its own
// id in id.
ev::Event span_end(std::string span_id) { return ev::SpanEndEvent{base("span_end", std::move(span_id))}; }
ev::Event info() { return ev::InfoEvent{base("info")}; }

std::vector<std::string> draw_rows(tuifw::View& view, std::size_t width = 80) { return rows(draw_whole(view, width)); }

// Every line, the last included, ends with a newline, so expected strings end in "\n".
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The rows of the transcript of `events`, with every section open when `open`.
std::vector<std::string> transcript(const std::vector<ev::Event>& events, bool open) {
  // The transcript is built from a NodeIter walk over the events.
  auto view = sample::events_view(ev::NodeIter(std::span<const ev::Event>(events)), kNoAttachments, nullptr);
  if (open) expand_all(*view);
  return draw_rows(*view);
}

TEST(EventsView, SpansNestAndEventsFollowTheWalk) {
  const std::vector<ev::Event> events = {
      span_begin("a", "outer"), span_begin("b", "inner"), info(), span_end("b"), span_end("a"),
      span_begin("c", "empty"), span_end("c"),
      span_end("zzz"),  // closes nothing: shown as an event
  };
  // Closed, only top-level sections show: both spans and the stray span end.
  EXPECT_EQ(joined(transcript(events, false)), " ▶ outer\n ▶ empty\n ▶ span_end\n");

  const auto open = transcript(events, true);
  ASSERT_GE(open.size(), 6u);
  EXPECT_EQ(open[0], " ▼ outer");
  // The nested span is indented three columns past its parent.
  EXPECT_EQ(open[1], "    ▼ inner");  // a span's body three columns in, with no blank line above
  EXPECT_EQ(open[2], "       ▼ info");
  EXPECT_EQ(open[3], "         InfoEvent {");
  // The info event's body ends with one blank line; the spans around it add none.
  const auto empty_header = std::find(open.begin(), open.end(), " ▼ empty");
  ASSERT_NE(empty_header, open.end());
  // One blank line above "empty" ends the info body, and the row before it is not blank, so the
  // closing spans add none.
  EXPECT_EQ(*(empty_header - 1), "");
  EXPECT_NE(*(empty_header - 2), "");
  EXPECT_EQ(*(empty_header + 1), "   None");  // an empty span
  // The stray span end shows its base attributes.
  EXPECT_EQ(*(empty_header + 2), " ▼ span_end");
  EXPECT_EQ(*(empty_header + 3), "   event_name span_end");
  // +4 is uuid, in the order the base attributes are printed (see
  // BaseAttributesAndOneOffsetForEveryTime).
  EXPECT_EQ(*(empty_header + 5), "   span_id zzz");
}

// A log may open spans without ever closing them: the tree nests sections only to the cap and
// shows the rest of the deepest span as it stands, begins of further spans included.
TEST(EventsView, DeepUnclosedSpansNestOnlyToTheCap) {
  // 100,000 spans are begun and none is ended; one info event comes last.
  constexpr std::size_t kSpans = 100'000;
  std::vector<ev::Event> events;
  events.reserve(kSpans + 1);
  for (std::size_t i = 0; i < kSpans; ++i)
    events.push_back(span_begin("s" + std::to_string(i), "span " + std::to_string(i)));
  events.push_back(info());
  auto view = sample::events_view(ev::NodeIter(std::span<const ev::Event>(events)), kNoAttachments, nullptr);

  tui::views::page_layout::PageLayout* level = view.get();
  // Every level down to the cap has one child, the toggle of the next span, and each is expanded
  // so the draw below shows the whole path.
  for (std::size_t depth = 0; depth < sample::kMaxSpanDepth; ++depth) {
    ASSERT_EQ(level->len(), 1u) << depth;
    auto& span = dynamic_cast<section::Toggle&>(*level->get_child(0));
    EXPECT_EQ(span.title().source(), "span " + std::to_string(depth));
    span.set_expanded(true);
    level = &dynamic_cast<tui::views::page_layout::PageLayout&>(span.body().get());
  }
  // Past the cap, the remaining kSpans - kMaxSpanDepth span begins and the info event sit side by
  // side in the deepest span's body.
  ASSERT_EQ(level->len(), kSpans - sample::kMaxSpanDepth + 1);
  auto title = [&](std::size_t i) { return dynamic_cast<section::Toggle&>(*level->get_child(i)).title().source(); };
  EXPECT_EQ(title(0), "span_begin");
  EXPECT_EQ(title(level->len() - 1), "info");

  // Drawn at screen size: each level is three columns deeper, so span 15 sits at 15*3 = 45, and
  // the flat rows below it at 48.
  const auto screen = rows(tuifw::draw_view(*view, {80, 24}));
  EXPECT_EQ(screen[0], " ▼ span 0");
  EXPECT_EQ(screen[15], std::string(45, ' ') + " ▼ span 15");
  EXPECT_EQ(screen[16], std::string(48, ' ') + " ▶ span_begin");
}

TEST(EventsView, NoEventsShowsNoneInPlaceholderStyle) {
  const std::vector<ev::Event> none;
  auto view = sample::events_view(ev::NodeIter(std::span<const ev::Event>(none)), kNoAttachments, nullptr);
  const auto grid = draw_whole(*view, 20);
  // With no events the view shows a single "None", dimmed and italic.
  EXPECT_EQ(tuifw::grid_text(grid), "None");
  EXPECT_TRUE(grid.at({0, 0}).style.effects.has(tuifw::Effect::Dim));
  EXPECT_TRUE(grid.at({0, 0}).style.effects.has(tuifw::Effect::Italic));
}

TEST(EventsView, BaseAttributesAndOneOffsetForEveryTime) {
  ev::BaseEvent b = base("info");
  b.uuid = "u1";
  b.pending = false;
  b.metadata = py::Map<py::Any>{{"k", py::Any{py::Any::Str{"v"}}}};
  // The offset is given in seconds: 2*3600 turns 12:00:03.250Z into 14:00:03.250+02:00.
  auto view = event::base_event_view(b, 2 * 3600);
  EXPECT_EQ(joined(draw_rows(*view)),
            "event_name info\nuuid u1\nspan_id empty\ntimestamp 2024-05-01T14:00:03.250+02:00\n"
            "working_start 1.5\npending false\nmetadata\n  k v\n");

  // A winter and a summer time both read at the offset in force now.
  test_support::ScopedEnv tz("TZ", "Europe/Berlin");
  std::vector<ev::Event> events = {span_end("x"), span_end("y")};
  // The second event gets the winter time; the first keeps the May time from base.
  std::get<ev::SpanEndEvent>(events[1]).base.timestamp = py::EpochMillis(rfc3339::Timestamp{1704067200, 0});
  // Formatting time zero with the current local offset; its last six characters are the offset, as
  // in "+02:00".
  const std::string now = rfc3339::format_with_offset({0, 0}, rfc3339::local_offset_now());
  const std::string offset = now.substr(now.size() - 6);
  std::vector<std::string> stamps;
  for (const auto& line : transcript(events, true))
    if (line.rfind("   timestamp ", 0) == 0) stamps.push_back(line.substr(line.size() - 6));
  EXPECT_EQ(stamps, (std::vector<std::string>{offset, offset}));
}

// ---- the body of each kind -------------------------------------------------------------------

constexpr const char* kKindWords[] = {"sample_init", "sample_limit", "sandbox", "state",      "store",    "model",
                                      "tool",        "approval",     "input",   "score",      "error",    "logger",
                                      "info",        "span_begin",   "span_end", "step",      "subtask"};
static_assert(std::size(kKindWords) == std::variant_size_v<ev::Event::variant>);

template <std::size_t... I>
std::vector<ev::Event> one_of_each(std::index_sequence<I...>) {
  std::vector<ev::Event> out;
  (out.emplace_back(std::in_place_index<I>), ...);
  for (std::size_t i = 0; i < out.size(); ++i)
    std::visit([&](auto& e) { e.base = base(kKindWords[i]); }, static_cast<ev::Event::variant&>(out[i]));
  return out;
}

std::vector<std::string> body_rows(const ev::Event& e, std::size_t width = 80) {
  // Offset 0 keeps timestamps in UTC; every section is opened before drawing.
  auto view = event::event_view(e, kNoAttachments, 0, nullptr);
  expand_all(*view);
  return draw_rows(*view, width);
}

TEST(EventView, EveryKindHasItsBody) {
  struct Case {
    const char* first_line;
    std::vector<const char*> shows;  // further lines, in order
  };
  // Kinds whose first line ends in " {" are shown in debug form; the others start with their base
  // attributes.
  const Case cases[] = {
      {"event_name sample_init", {"Sample", "input", "choices empty", "target empty", "id empty", "State", "null"}},
      {"SampleLimitEvent {", {"base: BaseEvent {", "event_name: \"sample_limit\","}},
      {"event_name sandbox", {"action exec", "file empty", "options empty", "result empty"}},
      {"event_name state", {}},
      {"StoreEvent {", {"changes: [],"}},
      {"event_name model", {"model", "role empty", "tool_choice auto", "cache empty", "", "▼ Input", "▼ Output"}},
      {"event_name tool", {"call_type", "arguments empty", "truncated empty", "Result", ""}},
      {"ApprovalEvent {", {}},
      {"InputEvent {", {}},
      {"event_name score", {"intermediate false", "", "Score", "value", "answer empty", "metadata empty"}},
      {"event_name error", {"message"}},
      {"LoggerEvent {", {}},
      {"InfoEvent {", {}},
      {"event_name span_begin", {"working_start 1.5"}},
      {"event_name span_end", {"working_start 1.5"}},
      {"StepEvent {", {}},
      {"SubtaskEvent {", {}},
  };
  static_assert(std::size(cases) == std::size(kKindWords));
  const auto events = one_of_each(std::make_index_sequence<std::size(kKindWords)>());
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(kKindWords[i]);
    const auto lines = body_rows(events[i]);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], cases[i].first_line);
    // The expected lines follow in order (trimmed at the left: bodies nest in sections).
    auto at = lines.begin() + 1;
    for (const char* want : cases[i].shows) {
      at = std::find_if(at, lines.end(), [&](const std::string& l) {
        // Leading spaces are trimmed; for a blank line find_first_not_of gives npos, which min
        // clamps to the size, so a blank line matches "".
        return l.substr(std::min(l.size(), l.find_first_not_of(' '))) == want;
      });
      ASSERT_NE(at, lines.end()) << "missing " << want << " in\n" << joined(lines);
      ++at;
    }
  }
}

TEST(EventView, StateChangesAreSectionsAfterOneBlankLine) {
  ev::StateEvent e{base("state"), {}};
  // Seven rows: event_name, uuid, span_id, timestamp, working_start, pending and metadata.
  EXPECT_EQ(body_rows(e).size(), 7u);  // the base attributes alone

  inspect::json::JsonChange replace;
  replace.op = inspect::json::JsonChangeOp::Replace;
  replace.path = "/messages/0";
  replace.replaced = inspect::json::JsonValue(std::string("old"));
  inspect::json::JsonChange add;
  add.path = "/x";
  add.from_location = "/y";
  add.value = inspect::json::JsonValue(std::int64_t{3});
  e.changes = {replace, add};
  // The event is held in a named variable because the view's sections read it later (see the
  // concepts below).
  const ev::Event event = e;
  auto view = event::event_view(event, kNoAttachments, 0, nullptr);
  // Closed, the changes follow one blank line, each as a toggle titled by its op and path.
  EXPECT_EQ(joined(draw_rows(*view)).substr(joined(draw_rows(*view)).find("metadata")),
            "metadata empty\n\n ▶ replace /messages/0\n ▶ add /x\n");

  const auto open = joined(body_rows(e));
  // Opened, each change lists its op, path and any from_location, then its replaced or value text
  // under a label after a blank line.
  EXPECT_NE(open.find("metadata empty\n\n ▼ replace /messages/0\n   op replace\n   path /messages/0\n\n   Replaced\n   old\n\n"
                      " ▼ add /x\n   op add\n   path /x\n   from_location /y\n\n   Value\n   3\n\n"),
            std::string::npos)
      << open;
  EXPECT_EQ(open.find("Value\n   old"), std::string::npos);  // a null value has no label
}

// The sections of an event's body read the event and the attachments when first opened: the
// builders take neither as a temporary, nor an event made on the way in from one of its kinds.
template <class E, class A>
concept BuildsEventView = requires(E&& e, A&& a) { event::event_view(std::forward<E>(e), std::forward<A>(a), 0, nullptr); };
// Only lvalue references to an Event and an Attachments build a view; a temporary, or a kind that
// would first have to be turned into an Event, does not compile.
static_assert(BuildsEventView<const ev::Event&, const event::Attachments&>);
static_assert(!BuildsEventView<ev::Event, const event::Attachments&>);
static_assert(!BuildsEventView<const ev::ModelEvent&, const event::Attachments&>);
static_assert(!BuildsEventView<const ev::Event&, event::Attachments>);
template <class A>
concept BuildsEventsView = requires(A&& a) { sample::events_view(ev::NodeIter(), std::forward<A>(a), nullptr); };
static_assert(BuildsEventsView<const event::Attachments&>);
static_assert(!BuildsEventsView<event::Attachments>);

TEST(EventView, ModelCallSections) {
  ev::ModelEvent model;
  model.base = base("model");
  model.model = "m";
  ev::Event e = model;  // held: the Input section made later reads its messages
  auto view = event::event_view(e, kNoAttachments, 0, nullptr);
  auto lines = draw_rows(*view);
  // A closed model event draws 18 rows: base and call attributes, a blank line, then the Input and
  // Output toggles.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[16], " ▶ Input");
  EXPECT_EQ(lines[17], " ▶ Output");

  // The Tools section appears only once the event lists a tool.
  std::get<ev::ModelEvent>(e).tools.push_back(inspect::tool::ToolInfo{"bash", "Runs a command.", {}, std::nullopt});
  // The view is rebuilt after the change.
  view = event::event_view(e, kNoAttachments, 0, nullptr);
  lines = draw_rows(*view);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[18], " ▶ Tools");
  expand_all(*view);
  const auto open = joined(draw_rows(*view));
  EXPECT_NE(open.find(" ▼ Tools\n    ▼ bash\n      description Runs a command.\n"), std::string::npos) << open;
}

TEST(EventView, ToolResultTexts) {
  struct Case {
    ev::ToolResult result;
    const char* text;  // the first line of the result block
  };
  const Case cases[] = {
      {ev::ToolResult(std::string("done\nok")), "done"},
      {ev::ToolResult(std::int64_t{42}), "42"},
      {ev::ToolResult(1.0), "1"},
      {ev::ToolResult(0.25), "0.25"},
      {ev::ToolResult(inspect::model::ContentText{"from a part", std::nullopt}), "from a part"},
      {ev::ToolResult(std::vector<ev::ToolResultItem>{}), "List("},
      {ev::ToolResult(inspect::model::ContentImage{}), "Image("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ev::ToolEvent e;
    e.base = base("tool");
    e.result = c.result;
    const auto lines = body_rows(e);
    const auto label = std::find(lines.begin(), lines.end(), "Result");
    ASSERT_NE(label, lines.end());
    // The result text must be the row right after the label.
    ASSERT_NE(label + 1, lines.end());
    EXPECT_EQ(*(label + 1), c.text);
  }

  ev::ToolEvent e;
  e.base = base("tool");
  e.truncated = std::pair<std::int64_t, std::int64_t>{10, 20};
  e.view = ev::ToolCallContent{std::nullopt, "markdown", "ls"};
  e.error = ev::ToolCallError{"timeout", "took too long"};
  const auto open = joined(body_rows(e));
  // The pair shows as "(10, 20)"; View, Result and Error each follow a blank line as labelled
  // blocks.
  EXPECT_NE(open.find("truncated (10, 20)\n\nView\ntitle empty\nformat markdown\ncontent ls\n\nResult\n\n\nError\n"
                      "error_type timeout\nmessage took too long\n"),
            std::string::npos)
      << open;
}

TEST(EventView, ScoreValueLines) {
  using inspect::scorer::Scalar;
  struct Case {
    inspect::scorer::Value value;
    const char* lines;  // the value's lines before "answer"
  };
  const Case cases[] = {
      {Scalar(0.5), "value 0.5\n"},
      {Scalar(std::string("C")), "value C\n"},
      {std::vector<Scalar>{Scalar(std::int64_t{1}), Scalar(true)}, "value 1, true\n"},
      {std::vector<Scalar>{}, "value\n"},
      {py::Map<Scalar>{{"a", Scalar(1.0)}}, "a 1\n"},
      {py::Map<Scalar>{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ev::ScoreEvent e;
    e.base = base("score");
    e.score.value = c.value;
    e.target = inspect::log::Target(std::string("B"));
    const auto open = joined(body_rows(e));
    EXPECT_NE(open.find(std::string("Score\n") + c.lines + "answer empty\nexplanation empty\nmetadata empty\n\nTarget\nB"),
              std::string::npos)
        << open;
  }
}

TEST(EventView, SandboxTextsUnderTheirLabels) {
  ev::SandboxEvent e;
  e.base = base("sandbox");
  e.action = ev::SandboxAction::ReadFile;
  e.cmd = "cat /etc/hosts";
  e.output = "127.0.0.1 localhost\n";
  e.result = 0;
  const auto open = joined(body_rows(e));
  // The command and the output show as labelled blocks after the attributes.
  EXPECT_NE(open.find("action read_file\nfile empty\noptions empty\nresult 0\n\nCommand\ncat /etc/hosts\n\nOutput\n"
                      "127.0.0.1 localhost\n\n"),
            std::string::npos)
      << open;
  // No Input section is drawn when the event has no input.
  EXPECT_EQ(open.find("Input"), std::string::npos);
}

TEST(EventView, SampleInitShowsTheSampleAndItsState) {
  ev::SampleInitEvent e;
  e.base = base("sample_init");
  e.sample.input = inspect::log::SampleInput(std::string("What is 2+2?"));
  // An empty target string shows as "empty".
  e.sample.target = inspect::log::Target(std::string(""));
  e.sample.choices = std::vector<std::string>{"3", "4"};
  e.sample.id = inspect::log::SampleId(std::int32_t{7});
  e.state = inspect::json::JsonValue(std::string("s"));
  const ev::Event event = e;
  auto view = event::event_view(event, kNoAttachments, 0, nullptr);
  const auto grid = draw_whole(*view, 80);
  const auto open = joined(rows(grid));
  EXPECT_NE(open.find("\nSample\ninput What is 2+2?\nchoices 3, 4\ntarget empty\nid 7\nmetadata empty\n\nState\ns\n"),
            std::string::npos)
      << open;
  // Row 11 reads "target empty", and column 7 is where "empty" starts; it is italic because it is
  // a placeholder.
  const auto empty_at = tuifw::Vec2{7, 11};
  ASSERT_EQ(rows(grid)[11], "target empty");
  EXPECT_TRUE(grid.at(empty_at).style.effects.has(tuifw::Effect::Italic));

  // A message list shows the name alone, then the messages.
  e.sample.input = inspect::log::SampleInput(std::vector<inspect::model::ChatMessage>{});
  const ev::Event with_messages = e;
  view = event::event_view(with_messages, kNoAttachments, 0, nullptr);
  // The "input" label now has nothing after it on its row.
  EXPECT_NE(joined(draw_rows(*view)).find("\nSample\ninput\nchoices 3, 4\n"), std::string::npos);
}

// ---- real logs and the project's own --------------------------------------------------------

// Every sample's transcript of each log of `paths`, every section open, stays within the width
// it is drawn at.
void every_transcript_fits_its_width(const std::vector<std::string>& paths) {
  // The counts prove the logs held samples and that expanding opened more than one section per
  // sample.
  std::size_t samples = 0, sections = 0;
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    Result<inspect::log::EvalLog> log = [&] {
      // The Python lock is held only inside this lambda, while the log is read.
      py::LockScope lock;
      return inspect::log::read_log(path);
    }();
    ASSERT_TRUE(log.ok()) << log.error().display();
    for (const auto& sample : log->samples.value_or(std::vector<inspect::log::EvalSample>{})) {
      ++samples;
      auto view = sample::events_view(ev::NodeIter(std::span<const ev::Event>(sample.events)), sample.attachments, nullptr);
      // expand_all returns how many sections it opened.
      sections += expand_all(*view);
      for (const tuifw::Vec2 size : {tuifw::Vec2{80, 24}, tuifw::Vec2{200, 60}}) {
        // A height of a million rows leaves the width as the only limit.
        EXPECT_LE(view->required_size({size.x, 1'000'000}).x, size.x);
        const auto whole = draw_whole(*view, size.x);
        EXPECT_EQ(whole.size().x, size.x);
        // A draw at screen size must also complete without failing.
        tuifw::draw_view(*view, size);
      }
    }
  }
  EXPECT_GT(samples, 0u);
  EXPECT_GT(sections, samples);
}

TEST(EventsView, EveryRealTranscriptFitsItsWidth) {
  const std::filesystem::path logs = test_support::real_logs();
  // When no real logs are present, the test is skipped with the reason.
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  // Python is started before any log is read.
  ASSERT_TRUE(py::start().ok());
  every_transcript_fits_its_width(test_support::log_files(logs));
}

TEST(EventsView, EveryOwnTranscriptFitsItsWidth) {
  ASSERT_TRUE(py::start().ok());
  test_support::TempDir dir("vesk-own-logs");
  auto own = [&] {
    py::LockScope lock;
    // The project's own logs are written to a temporary directory while the Python lock is held,
    // and their paths are returned.
    return test_support::write_own_logs(dir.path());
  }();
  ASSERT_TRUE(own.ok()) << own.error().display();
  every_transcript_fits_its_width(*own);
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced
