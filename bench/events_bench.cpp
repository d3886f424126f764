// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The event transcript of a generated sample of 5,000 events (500 spans, each holding three
// model calls, three tool calls and two state changes): building the whole tree, and one frame
// at 200 x 60 of the transcript inside an open "Events" section in a scroll view, with the top
// level open and with every section open.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "inspect/event/tree.hpp"
#include "review/components/toggle.hpp"
#include "review/screens/log/advanced/events.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/misc.hpp"
#include "../tests/unit/review/log/advanced/view_tree.hpp"

namespace {

using namespace vesk;
namespace ev = inspect::event;
namespace model = inspect::model;
namespace json = inspect::json;

// Each event gets the uuid "uuid-<i>", a timestamp i seconds after a fixed second with a 125 ms
// fraction, and a working_start of i / 10 seconds. For example, i = 42 gives "uuid-42" and a
// working_start of 4.2.
ev::BaseEvent base(const char* kind, std::size_t i) {
  ev::BaseEvent b;
  b.event_name = kind;
  b.uuid = "uuid-" + std::to_string(i);
  b.timestamp = py::EpochMillis(rfc3339::Timestamp{1714564803 + static_cast<std::int64_t>(i), 125'000'000});
  b.working_start = static_cast<double>(i) / 10;
  return b;
}

// Cycles through the eight words starting at word seed % 8, and stops once at least `bytes`
// characters are made, so the text can run past `bytes` by up to seven characters. Different seeds
// shift the words, so texts made from neighbouring indices differ.
std::string prose(std::size_t bytes, std::size_t seed) {
  static const char* words[] = {"the ", "model ", "reads ", "a ", "file ", "and ", "answers ", "tool\n"};
  std::string out;
  for (std::size_t i = seed; out.size() < bytes; ++i) out += words[i % 8];
  return out;
}

// Role 0 makes a plain ChatMessage, role 1 a user message, and any other role an assistant
// message. Each holds at least 400 bytes of prose.
model::ChatMessage message(int role, std::size_t i) {
  model::ChatMessageBase b;
  b.id = "msg-" + std::to_string(i);
  b.content = model::ChatMessageContent(prose(400, i));
  switch (role) {
    case 0: return model::ChatMessage(b);
    case 1: return model::ChatMessageUser{b, std::nullopt};
    default: return model::ChatMessageAssistant{b, std::nullopt, std::string("m")};
  }
}

ev::Event model_event(std::size_t i) {
  ev::ModelEvent e;
  e.base = base("model", i);
  e.model = "openai/gpt-4o";
  // The roles come from r == 0 ? 0 : r % 2 + 1, so r = 0..3 gives 0, 2, 1, 2: a plain message,
  // then assistant, user, assistant.
  for (int r = 0; r < 4; ++r) e.input.push_back(message(r == 0 ? 0 : r % 2 + 1, i + r));
  e.tools.push_back({"bash", "Runs a shell command.", {}, std::nullopt});
  e.tools.push_back({"python", "Runs Python code.", {}, std::nullopt});
  model::ChatCompletionChoice choice;
  choice.message.base.content = model::ChatMessageContent(prose(300, i));
  e.output.model = e.model;
  e.output.choices.push_back(choice);
  e.output.time = 1.25;
  e.working_time = 1.5;
  return e;
}

// One tool call whose result is at least 2,000 bytes of prose, the largest body of any generated
// event.
ev::Event tool_event(std::size_t i) {
  ev::ToolEvent e;
  e.base = base("tool", i);
  e.call_type = "function";
  e.id = "call-" + std::to_string(i);
  e.function = "bash";
  e.arguments.emplace("cmd", json::JsonValue(std::string("ls -la /tmp")));
  e.result = ev::ToolResult(prose(2000, i));
  return e;
}

ev::Event state_event(std::size_t i) {
  ev::StateEvent e;
  e.base = base("state", i);
  // Two Add changes whose paths are /messages/i and /messages/i+1, each carrying a role and about
  // 200 bytes of content.
  for (int c = 0; c < 2; ++c) {
    json::JsonChange change;
    change.op = json::JsonChangeOp::Add;
    change.path = "/messages/" + std::to_string(i + c);
    json::JsonMap m;
    m.emplace("role", json::JsonValue(std::string("user")));
    m.emplace("content", json::JsonValue(prose(200, i + c)));
    change.value = json::JsonValue(std::move(m));
    e.changes.push_back(std::move(change));
  }
  return e;
}

std::vector<ev::Event> sample_events() {
  std::vector<ev::Event> events;
  for (std::size_t s = 0; s < 500; ++s) {
    // Each span takes ten consecutive indices. Begin is at i, the model events at i+1..i+3, the
    // tool events at i+4..i+6, the state events at i+7 and i+8, and the end at i+9. For example, s
    // = 3 gives i = 30 and model events 31 to 33. That makes 10 events per span, 5,000 in all,
    // with no uuid repeated.
    const std::size_t i = s * 10;
    ev::SpanBeginEvent begin;
    begin.base = base("span_begin", i);
    begin.id = "span-" + std::to_string(s);
    begin.name = "step " + std::to_string(s);
    events.emplace_back(std::move(begin));
    for (std::size_t k = 0; k < 3; ++k) {
      events.push_back(model_event(i + 1 + k));
      events.push_back(tool_event(i + 4 + k));
    }
    events.push_back(state_event(i + 7));
    events.push_back(state_event(i + 8));
    events.emplace_back(ev::SpanEndEvent{base("span_end", i + 9)});
    // The end is tagged with the same "span-<s>" that its begin carries as id.
    std::get<ev::SpanEndEvent>(events.back()).base.span_id = "span-" + std::to_string(s);
  }
  return events;
}

// Generated on the first call and shared by every benchmark in this program.
const std::vector<ev::Event>& events() {
  static const auto e = sample_events();
  return e;
}

// One default-constructed set of attachments, passed to every build.
const review::screens::log::advanced::event::Attachments kAttachments;

// Each call builds a new tree over a span of the shared events. The caller owns the result.
std::unique_ptr<tui::views::page_layout::PageLayout> transcript() {
  return review::screens::log::advanced::sample::events_view(ev::NodeIter(std::span<const ev::Event>(events())),
                                                             kAttachments, nullptr);
}

void BM_BuildTranscript(benchmark::State& state) {
  // Generates the events before the timed loop, so the first iteration does not include making
  // them.
  events();
  for (auto _ : state) {
    auto built = transcript();
    benchmark::DoNotOptimize(built.get());
    state.PauseTiming();  // dropping the tree is not part of building it
    built.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildTranscript)->Unit(benchmark::kMillisecond);

// The same with every section opened, so every event's body is made.
void BM_BuildTranscriptOpened(benchmark::State& state) {
  events();
  for (auto _ : state) {
    auto built = transcript();
    // The opening is timed together with the build.
    review::testing::expand_all(*built);
    benchmark::DoNotOptimize(built.get());
    state.PauseTiming();
    built.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildTranscriptOpened)->Unit(benchmark::kMillisecond);

// One frame of the transcript in an open "Events" section of a scrolled page at 200 x 60.
void frame(benchmark::State& state, bool everything_open) {
  auto body = transcript();
  // Everything is built and opened outside the timed loop. Only rendering is measured.
  if (everything_open) review::testing::expand_all(*body);
  auto section = review::components::toggle::make_toggle("Events", tuifw::PaddedView::lrtb(3, 1, 0, 1, std::move(body)));
  // The section is opened, so the transcript is part of the laid-out page.
  section->expanded(true);
  auto page = std::make_unique<tui::views::page_layout::PageLayout>();
  page->add_child(std::move(section));
  tuifw::Harness h({200, 60});
  h.root().add_fullscreen_layer(
      std::make_unique<tui::views::scroll_view::ScrollView>(tuifw::ResizedView::full_width(std::move(page))));
  // The first render is untimed, so the loop measures later frames of a page already laid out.
  h.render();
  for (auto _ : state) h.render();
}
void BM_FrameTopLevelOpen(benchmark::State& state) { frame(state, false); }
void BM_FrameEverythingOpen(benchmark::State& state) { frame(state, true); }
BENCHMARK(BM_FrameTopLevelOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameEverythingOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
