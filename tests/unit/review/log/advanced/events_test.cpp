// GCC 12 warns falsely about moving variants that hold containers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The event transcript: the tree of sections from the walk, the body of every event kind, and
// the transcripts of real logs drawn whole.
#include "review/screens/log/advanced/events.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "review/screens/log/advanced/event.hpp"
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

const event::Attachments kNoAttachments;
constexpr std::int64_t kMay1 = 1714564803;  // 2024-05-01T12:00:03Z

ev::BaseEvent base(std::string kind, std::optional<std::string> span_id = std::nullopt) {
  ev::BaseEvent b;
  b.event_name = std::move(kind);
  b.span_id = std::move(span_id);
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
ev::Event span_end(std::string span_id) { return ev::SpanEndEvent{base("span_end", std::move(span_id))}; }
ev::Event info() { return ev::InfoEvent{base("info")}; }

std::vector<std::string> draw_rows(tuifw::View& view, std::size_t width = 80) { return rows(draw_whole(view, width)); }

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The rows of the transcript of `events`, with every section open when `open`.
std::vector<std::string> transcript(const std::vector<ev::Event>& events, bool open) {
  auto view = sample::events_view(ev::NodeIter(std::span<const ev::Event>(events)), kNoAttachments);
  if (open) expand_all(*view);
  return draw_rows(*view);
}

TEST(EventsView, SpansNestAndEventsFollowTheWalk) {
  const std::vector<ev::Event> events = {
      span_begin("a", "outer"), span_begin("b", "inner"), info(), span_end("b"), span_end("a"),
      span_begin("c", "empty"), span_end("c"),
      span_end("zzz"),  // closes nothing: shown as an event
  };
  EXPECT_EQ(joined(transcript(events, false)), " ▶ outer\n ▶ empty\n ▶ span_end\n");

  const auto open = transcript(events, true);
  ASSERT_GE(open.size(), 6u);
  EXPECT_EQ(open[0], " ▼ outer");
  EXPECT_EQ(open[1], "    ▼ inner");  // a span's body three columns in, with no blank line above
  EXPECT_EQ(open[2], "       ▼ info");
  EXPECT_EQ(open[3], "         InfoEvent {");
  // The info event's body ends with one blank line; the spans around it add none.
  const auto empty_header = std::find(open.begin(), open.end(), " ▼ empty");
  ASSERT_NE(empty_header, open.end());
  EXPECT_EQ(*(empty_header - 1), "");
  EXPECT_NE(*(empty_header - 2), "");
  EXPECT_EQ(*(empty_header + 1), "   None");  // an empty span
  // The stray span end shows its base attributes.
  EXPECT_EQ(*(empty_header + 2), " ▼ span_end");
  EXPECT_EQ(*(empty_header + 3), "   event_name span_end");
  EXPECT_EQ(*(empty_header + 5), "   span_id zzz");
}

TEST(EventsView, NoEventsShowsNoneInPlaceholderStyle) {
  const std::vector<ev::Event> none;
  auto view = sample::events_view(ev::NodeIter(std::span<const ev::Event>(none)), kNoAttachments);
  const auto grid = draw_whole(*view, 20);
  EXPECT_EQ(tuifw::grid_text(grid), "None");
  EXPECT_TRUE(grid.at({0, 0}).style.effects.has(tuifw::Effect::Dim));
  EXPECT_TRUE(grid.at({0, 0}).style.effects.has(tuifw::Effect::Italic));
}

TEST(EventsView, BaseAttributesAndOneOffsetForEveryTime) {
  ev::BaseEvent b = base("info");
  b.uuid = "u1";
  b.pending = false;
  b.metadata = py::Map<py::Any>{{"k", py::Any{py::Any::Str{"v"}}}};
  auto view = event::base_event_view(b, 2 * 3600);
  EXPECT_EQ(joined(draw_rows(*view)),
            "event_name info\nuuid u1\nspan_id empty\ntimestamp 2024-05-01T14:00:03.250+02:00\n"
            "working_start 1.5\npending false\nmetadata\n  k v\n");

  // A winter and a summer time both read at the offset in force now.
  test_support::ScopedEnv tz("TZ", "Europe/Berlin");
  std::vector<ev::Event> events = {span_end("x"), span_end("y")};
  std::get<ev::SpanEndEvent>(events[1]).base.timestamp = py::EpochMillis(rfc3339::Timestamp{1704067200, 0});
  const std::string now = rfc3339::format_with_offset({0, 0}, rfc3339::local_offset_now());
  const std::string offset = now.substr(now.size() - 6);
  std::vector<std::string> stamps;
  for (const auto& line : transcript(events, true))
    if (line.rfind("   timestamp ", 0) == 0) stamps.push_back(line.substr(line.size() - 6));
  EXPECT_EQ(stamps, (std::vector<std::string>{offset, offset}));
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced
