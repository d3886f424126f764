// GCC 12 warns falsely about moving variants that hold containers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Reading real evaluation logs through the companion package.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "inspect/log/eval_log.hpp"

#include "../py/py_fixture.hpp"
#include "test_support.hpp"

namespace vesk::inspect {
namespace {

using py::testing::chain;
using py::testing::PyTest;

struct FixtureLog {
  const char* path;  // below the fixtures folder
  log::EvalStatus status;
  std::size_t samples;  // when read whole
};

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

std::string fixtures() { return test_support::env("VESK_FIXTURES"); }

Result<log::EvalLog> read(const std::string& path, bool header_only) {
  py::Object object = VESK_TRY(py::py_call("vesk_inspect.log", "read_eval_log", path, header_only));
  return py::extract<log::EvalLog>(object.get());
}

TEST_F(PyTest, EveryFixtureLogReadsWholeAndHeaderOnly) {
  if (fixtures().empty()) GTEST_SKIP() << "VESK_FIXTURES is not set";
  for (const auto& f : kFixtureLogs) {
    const std::string path = fixtures() + "/" + f.path;
    SCOPED_TRACE(f.path);
    ASSERT_TRUE(std::filesystem::exists(path));

    auto header = read(path, true);
    ASSERT_TRUE(header.ok()) << chain(header.error());
    EXPECT_EQ(header->location, path);
    EXPECT_EQ(log::text(header->status), log::text(f.status));
    EXPECT_FALSE(header->samples.has_value());
    EXPECT_FALSE(header->reductions.has_value());

    auto whole = read(path, false);
    ASSERT_TRUE(whole.ok()) << chain(whole.error());
    EXPECT_EQ(whole->status, header->status);
    EXPECT_EQ(whole->eval.eval_id, header->eval.eval_id);
    if (f.samples) {
      ASSERT_TRUE(whole->samples.has_value());
      EXPECT_EQ(whole->samples->size(), f.samples);
    }
    std::size_t events = 0;
    for (const auto& s : whole->samples.value_or(std::vector<log::EvalSample>{})) {
      events += s.events.size();
      for (const auto& e : s.events) EXPECT_FALSE(e.base().event_name.empty());
      for (const auto& m : s.messages) EXPECT_FALSE(m.role().empty());
    }
    if (f.samples) {
      EXPECT_GT(events, 0u);
    }
    EXPECT_FALSE(debug::pretty(*whole).empty());
  }
}

}  // namespace
}  // namespace vesk::inspect
