// The bridge against the companion package and the project's own logs.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "own_logs.hpp"
#include "py_fixture.hpp"
#include "test_support.hpp"

namespace vesk::py {
namespace {

namespace fs = std::filesystem;

using testing::chain;
using testing::PyTest;

// Read from the listing entries through the record below, which names the Python type EvalLogInfo;
// mtime is optional so a None time would read as empty, though the test expects every listed log
// to carry one.
struct LogInfo {
  std::string name;
  std::optional<EpochMillis> mtime;
  std::string task;
};
// Found by overload on the pointer type; the static record is built on the first call and the same
// one is returned afterwards.
inline const auto& py_record(LogInfo*) {
  static const auto r = record("EvalLogInfo", field("name", &LogInfo::name), field("mtime", &LogInfo::mtime),
                               field("task", &LogInfo::task));
  return r;
}

enum class Status { Started, Success, Cancelled, Error };
// An unknown word fails with ValueError and the given text; each word pairs the Python spelling
// with the display name.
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

// Declares only status and the nested eval spec, which are all the test checks from the header.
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
  // The expected path is built from this variable, so the result cannot be judged without it.
  if (env("VESK_SOURCE_DIR").empty()) GTEST_SKIP() << "VESK_SOURCE_DIR is not set";
  auto path = py_call("vesk_inspect._util", "pkg_path", "vesk_inspect");
  ASSERT_TRUE(path.ok()) << chain(path.error());
  EXPECT_EQ(*to_string(path->get()), env("VESK_SOURCE_DIR") + "/python/vesk_inspect");
}

TEST_F(PyTest, ReadsListingsAndHeadersOfOwnLogs) {
  test_support::TempDir dir("vesk-companion-own");
  auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << chain(own.error());
  // Two successes of the task "greeting" and a failure of "failing".
  auto listed = py_call("vesk_inspect.log", "list_logs", dir.path().string(), false);
  ASSERT_TRUE(listed.ok()) << chain(listed.error());
  auto infos = extract<std::vector<LogInfo>>(listed->get());
  ASSERT_TRUE(infos.ok()) << chain(infos.error());
  ASSERT_EQ(infos->size(), 3u);
  // A multiset keeps both greeting entries, so the comparison below also checks the count per
  // task.
  std::multiset<std::string> tasks;
  for (const auto& info : *infos) {
    EXPECT_TRUE(info.name.starts_with("file://")) << info.name;
    tasks.insert(info.task);
    EXPECT_TRUE(info.mtime.has_value());
  }
  EXPECT_EQ(tasks, (std::multiset<std::string>{"failing", "greeting", "greeting"}));

  // Created to the second, in UTC whatever the offset it was written with.
  const std::string name = own->at(0);
  auto log = call_function("vesk_inspect.log", "read_eval_log", {*str(name), boolean(true)});
  ASSERT_TRUE(log.ok()) << chain(log.error());
  auto header = extract<Header>(log->get());
  ASSERT_TRUE(header.ok()) << chain(header.error());
  EXPECT_EQ(word_of(header->status), "success");
  EXPECT_EQ(header->eval.task, "greeting");
  // The log is put into the test namespace so the expression can read log.eval.created; Python
  // parses that text, shifts it to UTC and formats it to whole seconds, giving an expected value
  // that does not depend on the offset in the file.
  PyDict_SetItemString(ns_, "log", log->get());
  const auto utc = to_string(eval("__import__('datetime').datetime.fromisoformat(log.eval.created)"
                                  ".astimezone(__import__('datetime').timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')")
                                 .get());
  // Removed before the assertion below, so the namespace is cleaned even when that assertion fails
  // and returns.
  run("del log\n");
  ASSERT_TRUE(utc.ok());
  EXPECT_EQ(header->eval.created.debug_text(), "EpochMillis(" + *utc + ")");
}

}  // namespace
}  // namespace vesk::py
