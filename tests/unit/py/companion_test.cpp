// The bridge against the companion package and real framework logs.
#include <cstdlib>
#include <filesystem>

#include "py_fixture.hpp"
#include "test_support.hpp"

namespace vesk::py {
namespace {

namespace fs = std::filesystem;

using testing::chain;
using testing::PyTest;

struct LogInfo {
  std::string name;
  std::optional<EpochMillis> mtime;
  std::string task;
};
inline const auto& py_record(LogInfo*) {
  static const auto r = record("EvalLogInfo", field("name", &LogInfo::name), field("mtime", &LogInfo::mtime),
                               field("task", &LogInfo::task));
  return r;
}

enum class Status { Started, Success, Cancelled, Error };
inline const auto& py_vocabulary(Status*) {
  static constexpr auto v = vocabulary<Status>(
      Exc::ValueError, "unknown eval status", word(Status::Started, "started", "Started"),
      word(Status::Success, "success", "Success"), word(Status::Cancelled, "cancelled", "Cancelled"),
      word(Status::Error, "error", "Error"));
  return v;
}

struct EvalSpecFields {
  std::string task;
  EpochMillis created;
};
inline const auto& py_record(EvalSpecFields*) {
  static const auto r = record("EvalSpec", field("task", &EvalSpecFields::task), field("created", &EvalSpecFields::created));
  return r;
}

struct Header {
  Status status = Status::Started;
  EvalSpecFields eval;
};
inline const auto& py_record(Header*) {
  static const auto r = record("EvalLog", field("status", &Header::status), field("eval", &Header::eval));
  return r;
}

using test_support::env;

TEST_F(PyTest, CompanionIsFoundThroughPythonPath) {
  if (env("VESK_SOURCE_DIR").empty()) GTEST_SKIP() << "VESK_SOURCE_DIR is not set";
  auto path = py_call("vesk_inspect._util", "pkg_path", "vesk_inspect");
  ASSERT_TRUE(path.ok()) << chain(path.error());
  EXPECT_EQ(*to_string(path->get()), env("VESK_SOURCE_DIR") + "/python/vesk_inspect");
}

TEST_F(PyTest, ReadsListingsAndHeadersOfRealLogs) {
  const fs::path logs = test_support::real_logs();
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  auto listed = py_call("vesk_inspect.log", "list_logs", (logs / "log/test_list_logs").string(), false);
  ASSERT_TRUE(listed.ok()) << chain(listed.error());
  auto infos = extract<std::vector<LogInfo>>(listed->get());
  ASSERT_TRUE(infos.ok()) << chain(infos.error());
  ASSERT_FALSE(infos->empty());
  for (const auto& info : *infos) {
    EXPECT_TRUE(info.name.starts_with("file://")) << info.name;
    EXPECT_EQ(info.task, "input-task");
    EXPECT_TRUE(info.mtime.has_value());
  }

  const std::string name =
      (logs / "log/test_list_logs/2024-11-05T13-32-37-05-00_input-task_hxs4q9azL3ySGkjJirypKZ.eval").string();
  auto log = call_function("vesk_inspect.log", "read_eval_log", {*str(name), boolean(true)});
  ASSERT_TRUE(log.ok()) << chain(log.error());
  auto header = extract<Header>(log->get());
  ASSERT_TRUE(header.ok()) << chain(header.error());
  EXPECT_EQ(word_of(header->status), "success");
  EXPECT_EQ(header->eval.task, "input_task");
  EXPECT_EQ(header->eval.created.debug_text(), "EpochMillis(2024-11-05T18:32:37Z)");
}

}  // namespace
}  // namespace vesk::py
