// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Reading evaluation logs through the companion package: the real ones and the project's own.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "inspect/log/access.hpp"
#include "inspect/log/eval_log.hpp"

#include "../py/py_fixture.hpp"
#include "own_logs.hpp"
#include "test_support.hpp"

namespace vesk::inspect {
namespace {

using py::testing::chain;
using py::testing::PyTest;

// One fixture log and the status it must report. A samples value of 0 skips the count check, since
// the reader helper compares counts only when the value is nonzero.
struct FixtureLog {
  const char* path;  // below the fixtures folder
  log::EvalStatus status;
  std::size_t samples;  // when read whole
};

// The paths are joined below the real logs folder. Both .json and .eval files appear, so both file
// formats go through the reader.
const FixtureLog kFixtureLogs[] = {
    {"test_eval_set/2024-08-29T15-11-17+00-00_popularity_5EAmX6wjMFqea6WY7XHzZp.json", log::EvalStatus::Success, 0},
    {"test_eval_set/2024-08-29T15-11-18+00-00_popularity_5EAmX6wjMFqea6WY7XHzZp.json", log::EvalStatus::Error, 0},
    {"analysis/test_logs/2025-05-12T20-28-13-04-00_no-samples.json", log::EvalStatus::Cancelled, 0},
    {"analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json", log::EvalStatus::Cancelled, 3},
    {"analysis/test_logs/2025-05-12T20-28-26-04-00_security-guide.json", log::EvalStatus::Success, 3},
    {"log/test_eval_log/log_formats.json", log::EvalStatus::Success, 0},
    {"log/test_eval_log/log_formats.eval", log::EvalStatus::Success, 0},
    {"log/test_eval_log/log_read_sample.eval", log::EvalStatus::Success, 0},
    {"log/test_eval_log/log_streaming.eval", log::EvalStatus::Success, 4},
    {"log/test_list_logs/2024-11-05T13-31-45-05-00_input-task_8zXjbRzCWrL9GXiXo2vus9.json", log::EvalStatus::Success, 0},
    {"log/test_list_logs/2024-11-05T13-32-37-05-00_input-task_hxs4q9azL3ySGkjJirypKZ.eval", log::EvalStatus::Success, 0},
    {"log/test_list_logs/custom.eval", log::EvalStatus::Success, 0},
    {"log/test_list_logs/ignore.json", log::EvalStatus::Success, 0},
};

// Calls the Python package's read_eval_log and converts the returned object into the C++ record. A
// failed call returns its error early through VESK_TRY.
Result<log::EvalLog> read(const std::string& path, bool header_only) {
  py::Object object = VESK_TRY(py::py_call("vesk_inspect.log", "read_eval_log", path, header_only));
  return py::extract<log::EvalLog>(object.get());
}

// The log at `path` reads whole and header only, with the status `status`, and `samples` samples
// when that is not 0; each sample read has events. Lock held.
void reads_whole_and_header_only(const std::string& path, log::EvalStatus status, std::size_t samples) {
  // The path tags every failure below, because one loop drives many logs through this helper.
  SCOPED_TRACE(path);
  ASSERT_TRUE(std::filesystem::exists(path));

  // A header-only read must report the path it was given as its location and leave both samples
  // and reductions absent.
  auto header = read(path, true);
  ASSERT_TRUE(header.ok()) << chain(header.error());
  EXPECT_EQ(header->location, path);
  // The statuses are compared through their text, so a mismatch prints readable names.
  EXPECT_EQ(log::text(header->status), log::text(status));
  EXPECT_FALSE(header->samples.has_value());
  EXPECT_FALSE(header->reductions.has_value());

  // The whole read must agree with the header-only read on status and eval id.
  auto whole = read(path, false);
  ASSERT_TRUE(whole.ok()) << chain(whole.error());
  EXPECT_EQ(whole->status, header->status);
  EXPECT_EQ(whole->eval.eval_id, header->eval.eval_id);
  // A samples value of 0 means the count is not fixed for that log, so only a nonzero value is
  // checked.
  if (samples) {
    ASSERT_TRUE(whole->samples.has_value());
    EXPECT_EQ(whole->samples->size(), samples);
  }
  std::size_t events = 0;
  // value_or hands the loop a copy of the samples when they are present, and an empty vector when
  // they are absent, so logs without samples add no events.
  for (const auto& s : whole->samples.value_or(std::vector<log::EvalSample>{})) {
    events += s.events.size();
    // Every event must carry a name and every message a role, which catches records that were read
    // with empty defaults.
    for (const auto& e : s.events) EXPECT_FALSE(e.base().event_name.empty());
    for (const auto& m : s.messages) EXPECT_FALSE(m.role().empty());
  }
  // Events are required only of logs with a known sample count; other logs may legitimately carry
  // none.
  if (samples) {
    EXPECT_GT(events, 0u);
  }
  // Pretty-printing the whole record must produce text.
  EXPECT_FALSE(debug::pretty(*whole).empty());
}

TEST_F(PyTest, EveryRealLogReadsWholeAndHeaderOnly) {
  const std::filesystem::path logs = test_support::real_logs();
  // Skips rather than fails when the real logs folder cannot be found, and reports why.
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  for (const auto& f : kFixtureLogs) reads_whole_and_header_only((logs / f.path).string(), f.status, f.samples);
}

TEST_F(PyTest, EveryOwnLogReadsWholeAndHeaderOnly) {
  // The project's own logs are written fresh into a temporary folder that this test owns.
  test_support::TempDir dir("vesk-own-logs");
  auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << chain(own.error());
  ASSERT_EQ(own->size(), 3u);
  // The three logs come back in this order: two successes with two samples each, then one error
  // with one sample.
  reads_whole_and_header_only(own->at(0), log::EvalStatus::Success, 2);
  reads_whole_and_header_only(own->at(1), log::EvalStatus::Success, 2);
  reads_whole_and_header_only(own->at(2), log::EvalStatus::Error, 1);
}

// A current log keeps each model input and each call's request message once per sample and its
// events reference them: however many events reference a message, it is read once and shared,
// so memory follows the file.
TEST_F(PyTest, ModelEventsShareTheMessagesTheyReference) {
  // The own logs are written only so that the second one can serve as a template for the
  // shared-message log.
  test_support::TempDir dir("vesk-shared");
  const auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << chain(own.error());
  const std::string path = (dir.path() / "shared.json").string();
  // Rewrites the second own log as shared.json with one sample of 200 model events. Each
  // input_refs and call_refs entry is a start and end range over the events_data tables. Event 0
  // has [0, 1], one message; event 1 has [0, 2], two messages. The user message holds 65536
  // characters. Doubled braces are fmt escapes that leave single braces in the Python text.
  ASSERT_NO_FATAL_FAILURE(run(fmt::format(R"PY(
import json
with open("{}") as f:
    log = json.load(f)
model = {{"event": "model", "timestamp": "2025-05-12T20:28:13+00:00", "model": "m", "input": [],
         "tools": [], "tool_choice": "none", "config": {{}}, "output": {{"model": "m", "choices": []}}}}
log["samples"] = [{{
    "id": 1, "epoch": 1, "input": "q", "target": "", "messages": [], "output": {{"model": "m", "choices": []}},
    "events": [dict(model, input_refs=[[0, 1 + i % 2]],
                    call={{"request": {{"model": "m"}}, "response": {{}}, "call_refs": [[0, 1 + i % 2]],
                          "call_key": "messages"}}) for i in range(200)],
    "events_data": {{"messages": [{{"role": "user", "content": "x" * 65536}},
                                 {{"role": "assistant", "content": "y"}}],
                    "calls": [{{"role": "user", "content": "x" * 65536}}, {{"role": "assistant", "content": "y"}}]}}}}]
with open("{}", "w") as f:
    json.dump(log, f)
)PY",
                  own->at(1), path)));
  // Reads through the C++ reader rather than the Python call, since sharing is a property of how
  // that reader resolves references.
  auto read = log::read_log(path);
  ASSERT_TRUE(read.ok()) << chain(read.error());
  ASSERT_TRUE(read->samples && read->samples->size() == 1);
  const auto& events = read->samples->front().events;
  // All 200 events must come back, with none dropped or merged.
  ASSERT_EQ(events.size(), 200u);
  // Event 1 is the first event with two messages, so its pointers serve as the reference for every
  // other event.
  const auto& first = std::get<event::ModelEvent>(events[1]).input;
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->role(), "user");
  EXPECT_EQ(first[1]->role(), "assistant");
  // The request's messages, as JSON maps.
  auto request_messages = [&](std::size_t i) {
    // Collects pointers to the map items of the call request's messages list. It gives an empty
    // list when there is no call or the messages are missing or not a list, and a null for any
    // item that is not a map.
    const auto& call = std::get<event::ModelEvent>(events[i]).call;
    std::vector<const json::JsonMap*> out;
    if (!call || !call->request.contains("messages")) return out;
    const auto* list = std::get_if<py::Shared<json::JsonList>>(&call->request.at("messages"));
    if (!list) return out;
    for (const auto& item : **list) {
      const auto* map = std::get_if<py::Shared<json::JsonMap>>(&item);
      out.push_back(map ? map->get() : nullptr);
    }
    return out;
  };
  const auto first_request = request_messages(1);
  ASSERT_EQ(first_request.size(), 2u);
  ASSERT_NE(first_request[0], nullptr);
  // The request messages resolve from the calls table, and the first must hold the full
  // 65536-character content.
  EXPECT_EQ(json::text(first_request[0]->at("content")), std::string(65536, 'x'));
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& input = std::get<event::ModelEvent>(events[i]).input;
    // Even events hold one message and odd events hold two, following the 1 + i % 2 range end in
    // the script.
    ASSERT_EQ(input.size(), 1 + i % 2) << i;
    // Compares pointers, not values: each event must point at the same message objects, so 200
    // references hold one copy of the large content.
    for (std::size_t m = 0; m < input.size(); ++m) EXPECT_EQ(input[m].get(), first[m].get()) << i;
    const auto request = request_messages(i);
    ASSERT_EQ(request.size(), 1 + i % 2) << i;
    // The same holds for the request maps resolved from call_refs.
    for (std::size_t m = 0; m < request.size(); ++m) EXPECT_EQ(request[m], first_request[m]) << i;
  }
}

}  // namespace
}  // namespace vesk::inspect
