// The span walk over hand-built transcripts.
#include "inspect/event/tree.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vesk::inspect::event {
namespace {

// A transcript event reduced to what the walk looks at.
struct Fake {
  char kind;  // 'b' span begin, 'e' span end, 'x' anything else
  std::string label;  // begin: id and name; end: span_id ("" for none); else: its name
};
std::optional<SpanOpen> span_open(const Fake& f) {
  if (f.kind != 'b') return std::nullopt;
  return SpanOpen{f.label, f.label};
}
std::optional<std::string_view> span_close(const Fake& f) {
  if (f.kind != 'e' || f.label.empty()) return std::nullopt;
  return f.label;
}

// "begin A" -> {'b', "A"}, "end A" -> {'e', "A"}, "end" -> {'e', ""}, "x" -> {'x', "x"}.
std::vector<Fake> events(std::initializer_list<std::string> words) {
  std::vector<Fake> out;
  for (const auto& w : words) {
    if (w.starts_with("begin ")) out.push_back({'b', w.substr(6)});
    else if (w == "end") out.push_back({'e', ""});
    else if (w.starts_with("end ")) out.push_back({'e', w.substr(4)});
    else out.push_back({'x', w});
  }
  return out;
}

// A walk written out: "A[x y]" for a span node, "x" for an event, "/B" for an end of B.
std::string show(BasicNodeIter<Fake> walk) {
  std::string out;
  while (auto node = walk.next()) {
    if (!out.empty()) out += " ";
    if (auto* span = node->span()) {
      out += std::string(span->name) + "[" + show(span->events) + "]";
    } else {
      const Fake* e = node->event();
      out += e->kind == 'e' ? "/" + e->label : e->label;
    }
  }
  return out;
}

TEST(EventTree, Shapes) {
  const struct {
    std::vector<Fake> events;
    std::string tree;
  } cases[] = {
      {events({}), ""},
      {events({"x", "y"}), "x y"},
      {events({"begin A", "x", "end A", "y"}), "A[x] y"},
      {events({"begin A", "begin B", "x", "end B", "end A"}), "A[B[x]]"},
      {events({"begin A", "x"}), "A[x]"},
      {events({"x", "begin A"}), "x A[]"},
      {events({"end A", "x"}), "/A x"},
      {events({"begin A", "x", "end B", "y"}), "A[x /B y]"},
      {events({"begin A", "begin B", "end A", "end B"}), "A[B[]] /B"},
      {events({"begin A", "x", "end A", "begin A", "y", "end A"}), "A[x] A[y]"},
      {events({"begin A", "x", "end", "y", "end A", "z"}), "A[x / y] z"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(BasicNodeIter<Fake>(std::span<const Fake>(c.events))), c.tree);
}

TEST(EventTree, BorrowsAndEndsForGood) {
  const auto list = events({"begin A", "x", "end A"});
  BasicNodeIter<Fake> walk{std::span<const Fake>(list)};
  auto span = walk.next();
  ASSERT_TRUE(span && span->span());
  auto inner = span->span()->events;
  auto x = inner.next();
  ASSERT_TRUE(x && x->event());
  EXPECT_EQ(x->event(), &list[1]);  // the event itself, not a copy
  EXPECT_EQ(span->span()->name.data(), list[0].label.data());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(walk.next());
    EXPECT_FALSE(inner.next());
  }
}

}  // namespace
}  // namespace vesk::inspect::event

// ---- the walk over the events of fixture logs ----------------------------------------------

#include <cstdlib>
#include <filesystem>

#include "inspect/log/access.hpp"
#include "py/py_fixture.hpp"
#include "own_logs.hpp"
#include "test_support.hpp"

namespace vesk::inspect::event {
namespace {

std::string show_events(NodeIter walk) {
  std::string out;
  while (auto node = walk.next()) {
    if (!out.empty()) out += " ";
    if (auto* span = node->span()) {
      out += std::string(span->name) + "[" + show_events(span->events) + "]";
    } else {
      out += node->event()->base().event_name;
    }
  }
  return out;
}

using FixtureTree = py::testing::PyTest;

TEST_F(FixtureTree, SpansOfRealTranscripts) {
  const std::filesystem::path logs = test_support::real_logs();
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  const struct {
    const char* log;
    const char* tree;
  } cases[] = {
      {"log/test_eval_log/log_read_sample.eval",
       "init[sample_init] solvers[system_message[state] generate[model state]] scorers[match[score]]"},
      {"analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json",
       "init[sample_init] system_message[state] generate[model state] match[score]"},
      {"log/test_eval_log/log_formats.eval", "sample_init step state step step model state step step score step"},
  };
  for (const auto& c : cases) {
    auto log = log::read_log((logs / c.log).string());
    ASSERT_TRUE(log.ok()) << py::testing::chain(log.error());
    ASSERT_TRUE(log->samples && !log->samples->empty());
    const auto& events = log->samples->front().events;
    EXPECT_EQ(show_events(NodeIter(std::span<const Event>(events))), c.tree) << c.log;
  }
}

// The spans that the own logs' transcripts open: the success's in both formats, and the failure's,
// whose solver raised.
TEST_F(FixtureTree, SpansOfOwnTranscripts) {
  test_support::TempDir dir("vesk-tree-own");
  auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << py::testing::chain(own.error());
  const std::string success =
      "init[sample_init] solvers[system_message[state] generate[model state]] scorers[includes[score]]";
  const std::string trees[] = {success, success, "init[sample_init] solvers[fail[]] error"};
  for (std::size_t i = 0; i < own->size(); ++i) {
    auto log = log::read_log(own->at(i));
    ASSERT_TRUE(log.ok()) << py::testing::chain(log.error());
    ASSERT_TRUE(log->samples && !log->samples->empty());
    const auto& events = log->samples->front().events;
    EXPECT_EQ(show_events(NodeIter(std::span<const Event>(events))), trees[i]) << own->at(i);
  }
}

}  // namespace
}  // namespace vesk::inspect::event
