// Tasks and datasets through the companion package and the framework stand-in.
#include "inspect/task/task.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "inspect/dataset/dataset.hpp"
#include "inspect/log/access.hpp"
#include "logger/logger.hpp"
#include "py/py_fixture.hpp"
#include "test_support.hpp"

namespace vesk::inspect::task {
namespace {

namespace fs = std::filesystem;
using py::testing::chain;

constexpr const char* kTasks = R"PY(
from inspect_ai import Task, task
from inspect_ai.dataset import Sample
from inspect_ai.scorer import match
from inspect_ai.solver import generate

@task
def plain():
    """Answers anything.

    Args:
        topic (str): what to talk about
    """
    return Task(dataset=[Sample(input="x", target="y")], solver=generate(), scorer=match())

@task(name="renamed", description="Says hi", level=2)
def with_attribs():
    return Task(dataset=[Sample(input="hello", target="model")], solver=generate(), scorer=match())
)PY";

constexpr const char* kDatasets = R"PY(
from vesk_inspect.dataset import dataset

@dataset
def bare():
    return []

@dataset(name="named", description=3)
def other():
    return []
)PY";

using test_support::ScopedEnv;

// A project directory with a tasks file and a datasets file, as the current directory; the
// companion's module functions are restored after each test.
class TaskCompanionTest : public py::testing::PyTest {
 protected:
  // The Python fixture must be up before the first run(). Entering a fresh temporary directory
  // first makes the relative "tasks/..." paths below, and the companion's reported file names,
  // resolve inside it.
  void SetUp() override {
    PyTest::SetUp();
    root_ = cwd_.enter("vesk-task");
    fs::create_directories("tasks");
    std::ofstream("tasks/hello.py") << kTasks;
    std::ofstream("tasks/data.py") << kDatasets;
    // The module dictionaries are snapshotted so tests can replace companion functions such as
    // vtask.list_tasks with fakes. record appends each call's positional arguments to calls, so a
    // test can check exactly what the C++ side passed across.
    run("import vesk_inspect.task as vtask, vesk_inspect.dataset as vdata\n"
        "_saved = dict(vtask.__dict__), dict(vdata.__dict__)\ncalls = []\n"
        "def record(*args):\n    calls.append(args)\n");
  }
  // The saved dictionaries are written back while Python is still running, because run() needs the
  // interpreter. Only then is the fixture torn down and the directory left.
  void TearDown() override {
    run("vtask.__dict__.update(_saved[0])\nvdata.__dict__.update(_saved[1])\n");
    PyTest::TearDown();
    cwd_.leave();
  }
  // Returns Python's repr of the recorded calls, so tests compare argument lists as plain text.
  std::string calls() { return py::object_text(eval("repr(calls)").get()); }
  test_support::TempCwd cwd_;
  fs::path root_;
};

// The full name is file and name joined with "@". A name that already holds "@" is kept as is, so
// "a@b" gives "f.py@a@b". With no attribs the description is nullopt.
TEST(TaskInfo, FullNameAndDescription) {
  TaskInfo t{"tasks/hello.py", "hello", {}};
  EXPECT_EQ(t.get_full_name(), "tasks/hello.py@hello");
  EXPECT_EQ((TaskInfo{"f.py", "a@b", {}}).get_full_name(), "f.py@a@b");
  EXPECT_EQ(t.get_description(), std::nullopt);

  // The description attrib is rendered as text whatever its kind: Int 2 and Float 2.0 both give
  // "2", Float 2.5 gives "2.5", and Other{"None"} gives "None".
  const struct {
    py::Any value;
    std::string text;
  } cases[] = {
      {{py::Any::Int{2}}, "2"},       {{py::Any::Float{2.0}}, "2"},           {{py::Any::Float{2.5}}, "2.5"},
      {{py::Any::Other{"None"}}, "None"}, {{py::Any::Str{"Says\nhi"}}, "Says\nhi"},
  };
  for (const auto& c : cases) {
    t.attribs["description"] = c.value;
    EXPECT_EQ(t.get_description(), c.text);
  }
  // After the loop the last case's value, Str("Says\nhi"), is still stored, so the compact debug
  // form shows that one attrib with its newline escaped.
  EXPECT_EQ(debug::compact(t),
            "TaskInfo { file: \"tasks/hello.py\", name: \"hello\", attribs: {\"description\": Str(\"Says\\nhi\")} }");
}

// Tasks come back in file order, and the renamed one is listed under its decorator name. plain has
// a docstring but no description attrib, so get_description is nullopt: the docstring is reached
// only through get_task_doc.
TEST_F(TaskCompanionTest, ListsTasksWithDocstrings) {
  auto tasks = list_tasks({"tasks"});
  ASSERT_TRUE(tasks.ok()) << chain(tasks.error());
  ASSERT_EQ(tasks->size(), 2u);
  const TaskInfo& plain = (*tasks)[0];
  const TaskInfo& renamed = (*tasks)[1];
  EXPECT_EQ(plain.get_full_name(), "tasks/hello.py@plain");
  EXPECT_EQ(plain.get_description(), std::nullopt);
  EXPECT_EQ(renamed.get_full_name(), "tasks/hello.py@renamed");
  EXPECT_EQ(renamed.get_description(), "Says hi");
  EXPECT_EQ(renamed.attribs.at("level"), (py::Any{py::Any::Int{2}}));

  // The docstring is parsed into its summary line and one parameter named "topic", taken from the
  // Args section.
  auto doc = get_task_doc(plain);
  ASSERT_TRUE(doc.ok()) << chain(doc.error());
  ASSERT_TRUE(doc->has_value());
  EXPECT_EQ((*doc)->description, "Answers anything.");
  ASSERT_EQ((*doc)->params.size(), 1u);
  EXPECT_EQ((*doc)->params[0].arg_name, "topic");

  // Without a text docstring the companion is not asked.
  run("vtask.parse_task_doc = record\n");
  // parse_task_doc is replaced by record, so any call would show up in calls. A __doc__ of None or
  // of an int 3 gives no doc, as does renamed, which has no docstring; calls staying "[]" proves
  // the companion was never asked.
  for (py::Any doc_value : {py::Any{py::Any::Other{"None"}}, py::Any{py::Any::Int{3}}}) {
    TaskInfo t{"f.py", "t", {{"__doc__", doc_value}}};
    auto none = get_task_doc(t);
    ASSERT_TRUE(none.ok()) << chain(none.error());
    EXPECT_FALSE(none->has_value());
  }
  auto none = get_task_doc(renamed);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  EXPECT_EQ(calls(), "[]");
}

// Each case swaps vtask.list_tasks for a fake returning a malformed result. A string where a list
// is expected, a record missing attribs, and attribs given as a list each fail, and the check
// matches by substring over the whole error chain.
TEST_F(TaskCompanionTest, UnreadableTaskListsAreErrors) {
  const struct {
    std::string result, error;
  } cases[] = {
      {"'tasks'", "TypeError"},
      {"[O(file='f.py', name='n')]", "AttributeError"},
      {"[O(file='f.py', name='n', attribs=[])]", "failed to extract field TaskInfo.attribs"},
  };
  for (const auto& c : cases) {
    run("vtask.list_tasks = lambda paths: " + c.result + "\n");
    auto r = list_tasks({});
    ASSERT_FALSE(r.ok()) << c.result;
    EXPECT_NE(chain(r.error()).find(c.error), std::string::npos) << chain(r.error());
  }
}

// A file whose name holds the byte 0xff and a FIFO sit beside hello.py. discover_tasks still finds
// both tasks and reports each odd entry as skipped with a reason. The 0xff byte shows escaped as
// \xff in the skipped name.
TEST_F(TaskCompanionTest, EntriesPassedOverAreSetApartFromTasksAndDatasets) {
  // What the companion gives for a tree with a pipe and a name that is not UTF-8 beside a task.
  std::ofstream("tasks/old\xff.py") << "@task\ndef odd(): pass\n";
  ASSERT_EQ(::mkfifo("tasks/pipe.py", 0600), 0);
  auto tasks = discover_tasks({"tasks"});
  ASSERT_TRUE(tasks.ok()) << chain(tasks.error());
  ASSERT_EQ(tasks->found.size(), 2u);
  EXPECT_EQ(tasks->found[1].get_full_name(), "tasks/hello.py@renamed");
  ASSERT_EQ(tasks->skipped.size(), 2u);
  EXPECT_EQ(tasks->skipped[0].name, "tasks/old\\xff.py");
  EXPECT_EQ(tasks->skipped[0].reason, "its name is not valid UTF-8");
  EXPECT_EQ(tasks->skipped[1].name, "tasks/pipe.py");
  EXPECT_EQ(tasks->skipped[1].reason, "it is not a regular file");
  // Skipped entries are not errors: list_tasks succeeds and returns only the two tasks.
  auto listed = list_tasks({"tasks"});
  ASSERT_TRUE(listed.ok()) << chain(listed.error());
  EXPECT_EQ(listed->size(), 2u);

  // Dataset discovery walks the same tree, so it also finds the two datasets in data.py and skips
  // the same two entries.
  auto datasets = dataset::discover_datasets({"tasks"});
  ASSERT_TRUE(datasets.ok()) << chain(datasets.error());
  EXPECT_EQ(datasets->found.size(), 2u);
  EXPECT_EQ(datasets->skipped.size(), 2u);
  auto data_listed = dataset::list_datasets({"tasks"});
  ASSERT_TRUE(data_listed.ok()) << chain(data_listed.error());
  EXPECT_EQ(data_listed->size(), 2u);
}

// record captures every argument, so the test sees how each maps to Python. Empty optionals become
// None, bools become True/False, and vectors become lists, all in the given order.
TEST_F(TaskCompanionTest, EvalTasksPassesElevenArguments) {
  run("vtask.eval_tasks = record\n");
  auto r = eval_tasks({"a.py@t"}, {"m1", "m2"}, {"n=1"}, std::nullopt, 5, {"s1"}, true, "docker", std::nullopt, 4,
                      "logs");
  ASSERT_TRUE(r.ok()) << chain(r.error());
  EXPECT_EQ(calls(), "[(['a.py@t'], ['m1', 'm2'], ['n=1'], None, 5, ['s1'], True, 'docker', None, 4, 'logs')]");

  // Sizes stay unsigned however large.
  run("calls.clear()\n");
  // SIZE_MAX and 1 << 63 arrive as 18446744073709551615 and 9223372036854775808, not as negative
  // numbers.
  r = eval_tasks({}, {"m"}, {}, std::nullopt, SIZE_MAX, {}, false, std::nullopt, std::size_t{1} << 63, 4, "logs");
  ASSERT_TRUE(r.ok()) << chain(r.error());
  EXPECT_EQ(calls(), "[([], ['m'], [], None, 18446744073709551615, [], False, None, 9223372036854775808, 4, 'logs')]");

  // An exception raised by the companion comes back as an error whose chain reads "type: message".
  run("def fail(*args):\n    raise RuntimeError('boom')\nvtask.eval_tasks = fail\n");
  auto failed = eval_tasks({}, {}, {}, "d", std::nullopt, {}, false, std::nullopt, 2, 4, "logs");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(chain(failed.error()), "RuntimeError: boom");
}

// This is a real evaluation against the mockllm model. It writes exactly one log under root_/logs,
// and listing that directory finds it with task name "plain" and a non-empty log id.
TEST_F(TaskCompanionTest, EvalTasksWritesLogsThatList) {
  auto r = eval_tasks({"tasks/hello.py@plain"}, {"mockllm/model"}, {}, std::nullopt, std::nullopt, {}, false,
                      std::nullopt, std::nullopt, 4, (root_ / "logs").string());
  ASSERT_TRUE(r.ok()) << chain(r.error());
  auto listed = log::list_logs_filter((root_ / "logs").string(), true);
  ASSERT_TRUE(listed.ok()) << chain(listed.error());
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().task, "plain");
  EXPECT_FALSE(listed->front().log_id.empty());
}

// Datasets are listed in file order. The second is known by its decorator name "named", and its
// non-string description 3 renders as "3".
TEST_F(TaskCompanionTest, ListsDatasetsWithDescriptions) {
  auto found = dataset::list_datasets({"tasks"});
  ASSERT_TRUE(found.ok()) << chain(found.error());
  ASSERT_EQ(found->size(), 2u);
  EXPECT_EQ((*found)[0].name, "bare");
  EXPECT_EQ((*found)[0].file, "tasks/data.py");
  EXPECT_EQ((*found)[0].get_description(), std::nullopt);
  EXPECT_EQ((*found)[1].name, "named");
  EXPECT_EQ((*found)[1].get_description(), "3");

  // The record keeps the companion's dictionary itself.
  run("kept = {'description': None}\nvdata.list_datasets = lambda paths: [O(file='f', name='n', attribs=kept)]\n");
  auto kept = dataset::list_datasets({});
  ASSERT_TRUE(kept.ok()) << chain(kept.error());
  EXPECT_EQ(kept->front().get_description(), "None");
  run("kept['description'] = 1.0\n");
  EXPECT_EQ(kept->front().get_description(), "1.0");

  const struct {
    std::string result, error;
  } cases[] = {
      {"'datasets'", "TypeError"},
      {"[O(file='f', name='n', attribs=[])]", "failed to extract field DatasetInfo.attribs"},
      {"[O(file='f', attribs={})]", "AttributeError"},
  };
  // Each case swaps vdata.list_datasets for a malformed result: a string, attribs as a list, or a
  // record without a name. Each must fail with the matching substring somewhere in the error
  // chain.
  for (const auto& c : cases) {
    run("vdata.list_datasets = lambda paths: " + c.result + "\n");
    auto r = dataset::list_datasets({});
    ASSERT_FALSE(r.ok()) << c.result;
    EXPECT_NE(chain(r.error()).find(c.error), std::string::npos) << chain(r.error());
  }
}

// The task runs with the mockllm model and tag t1. The returned log must match the one read back
// from disk through list_logs_filter and read_log, compared by eval_id and the single sample's
// completion.
TEST_F(TaskCompanionTest, RunsATaskAndReadsItsLogBack) {
  const std::string logs = (root_ / "logs").string();
  auto result = run_task("tasks/hello.py@plain", "What?", {}, "mockllm/model", "y", logs, {"t1"});
  ASSERT_TRUE(result.ok()) << chain(result.error());
  EXPECT_EQ(result->log.status, log::EvalStatus::Success);
  EXPECT_EQ(result->log.eval.tags, (std::vector<std::string>{"t1"}));
  auto sample = result->sample();
  ASSERT_TRUE(sample.ok()) << sample.error().display();
  EXPECT_EQ((*sample)->output.completion, "Default output from mockllm/model");
  ASSERT_TRUE((*sample)->scores.has_value());
  EXPECT_EQ((*sample)->scores->size(), 1u);

  auto listed = log::list_logs_filter(logs, true);
  ASSERT_TRUE(listed.ok()) << chain(listed.error());
  ASSERT_EQ(listed->size(), 1u);
  auto back = log::read_log(listed->front().name);
  ASSERT_TRUE(back.ok()) << chain(back.error());
  EXPECT_EQ(back->eval.eval_id, result->log.eval.eval_id);
  ASSERT_TRUE(back->samples && back->samples->size() == 1);
  EXPECT_EQ(back->samples->front().output.completion, "Default output from mockllm/model");

  // A log without samples has no first sample: an error to show, not a crash.
  result->log.samples.reset();
  auto none = result->sample();
  ASSERT_FALSE(none.ok());
  EXPECT_TRUE(none.error().is<Error::General>());
  result->log.samples.emplace();
  EXPECT_FALSE(result->sample().ok());
}

TEST_F(TaskCompanionTest, RunFailures) {
  const std::string missing = "Missing required model\n\nSpecify --model or set VESK_MODEL or INSPECT_EVAL_MODEL.";
  {
    // INSPECT_EVAL_MODEL is unset only inside this block. With no model argument, run_task fails
    // with the General "missing model" message.
    ScopedEnv no_default("INSPECT_EVAL_MODEL", nullptr);
    auto r = run_task("tasks/hello.py@plain", "x", {}, std::nullopt, std::nullopt, std::nullopt, {});
    ASSERT_FALSE(r.ok());
    ASSERT_TRUE(r.error().is<Error::General>()) << chain(r.error());
    EXPECT_EQ(r.error().display(), missing);
  }
  // Sub checks that a subclass of NoModel is still mapped to the missing-model error. raising
  // records its arguments before throwing, so the call can be inspected afterwards.
  run("class Sub(vtask.NoModel):\n    pass\n"
      "def raising(exc):\n    def run(*args):\n        calls.append(args)\n        raise exc\n    return run\n");
  // Only NoModel becomes a General error. Other exceptions and malformed results, such as an
  // object with no log attribute or a log that cannot be read into TaskResult, come back as Python
  // errors, checked by prefix.
  const struct {
    std::string fake, outcome;
  } cases[] = {
      {"raising(Sub('t'))", "general: " + missing},
      {"raising(ValueError('bad task'))", "py: ValueError: bad task"},
      {"lambda *args: O(result=1)", "py: AttributeError"},
      {"lambda *args: O(log=O(version=2))", "py: TypeError: failed to extract field TaskResult.log <- AttributeError"},
  };
  for (const auto& c : cases) {
    run("vtask.run_task = " + c.fake + "\n");
    auto r = run_task("f.py@t", "in", {"a=1"}, "m", std::nullopt, "logs", {"x", "y"});
    ASSERT_FALSE(r.ok()) << c.fake;
    const std::string got = r.error().is<Error::General>() ? "general: " + r.error().display() : "py: " + chain(r.error());
    EXPECT_TRUE(got.starts_with(c.outcome)) << c.fake << ": " << got;
  }
  // Only the two raising fakes append to calls; the lambdas do not. Both recorded calls show all
  // seven arguments passed in order, with the missing option as None.
  EXPECT_EQ(calls(), "[('f.py@t', 'in', ['a=1'], 'm', None, 'logs', ['x', 'y']), "
                     "('f.py@t', 'in', ['a=1'], 'm', None, 'logs', ['x', 'y'])]");
}

// The logger is installed once for the life of the program: this runs in a process of its own.
TEST_F(TaskCompanionTest, RunOutcomeIsLoggedAtDebugLevel) {
  // The body runs in a separate process, and the second callable runs TearDown.
  test_support::in_fresh_process([this] {
    // Debug level is enabled only for this module's target, and style is turned off so stderr
    // holds plain text that can be matched exactly.
    ScopedEnv level("VESK_LOG_LEVEL", "vesk::inspect::task=debug");
    ScopedEnv style("VESK_LOG_STYLE", "never");
    ASSERT_TRUE(logger::init(false).ok());
    run("class R:\n    log = None\n    def __repr__(self):\n        return 'R<1>'\n"
        "def fail(*args):\n    raise ValueError('no')\n");
    ::testing::internal::CaptureStderr();
    run("vtask.run_task = lambda *args: R()\n");
    (void)run_task("f.py@t", "in", {}, std::nullopt, std::nullopt, std::nullopt, {});
    run("vtask.run_task = fail\n");
    (void)run_task("f.py@t", "in", {}, std::nullopt, std::nullopt, std::nullopt, {});
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A successful call is logged with the Python object's repr, here R<1>, even though its log
    // attribute is None.
    EXPECT_NE(err.find(" DEBUG vesk::inspect::task: Ok(R<1>)\n"), std::string::npos) << err;
    // A failing call is logged as a PyErr showing the exception type, its value and a traceback.
    EXPECT_NE(err.find(" DEBUG vesk::inspect::task: Err(PyErr { type: <class 'ValueError'>, value: ValueError('no'), "
                       "traceback: Some(\"Traceback (most recent call last):\\n"),
              std::string::npos)
        << err;
  }, [this] { TearDown(); });
}

}  // namespace
}  // namespace vesk::inspect::task
