// Tasks and datasets through the companion package and the framework stand-in.
#include "inspect/task/task.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "inspect/dataset/dataset.hpp"
#include "inspect/log/access.hpp"
#include "py/py_fixture.hpp"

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

// A project directory with a tasks file and a datasets file, as the current directory; the
// companion's module functions are restored after each test.
class TaskCompanionTest : public py::testing::PyTest {
 protected:
  void SetUp() override {
    PyTest::SetUp();
    old_ = fs::current_path();
    char tmpl[] = "/tmp/vesk-task-XXXXXX";
    root_ = fs::canonical(::mkdtemp(tmpl));
    fs::current_path(root_);
    fs::create_directories("tasks");
    std::ofstream("tasks/hello.py") << kTasks;
    std::ofstream("tasks/data.py") << kDatasets;
    run("import vesk_inspect.task as vtask, vesk_inspect.dataset as vdata\n"
        "_saved = dict(vtask.__dict__), dict(vdata.__dict__)\ncalls = []\n"
        "def record(*args):\n    calls.append(args)\n");
  }
  void TearDown() override {
    run("vtask.__dict__.update(_saved[0])\nvdata.__dict__.update(_saved[1])\n");
    PyTest::TearDown();
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  std::string calls() { return py::object_text(eval("repr(calls)").get()); }
  fs::path old_, root_;
};

TEST(TaskInfo, FullNameAndDescription) {
  TaskInfo t{"tasks/hello.py", "hello", {}};
  EXPECT_EQ(t.get_full_name(), "tasks/hello.py@hello");
  EXPECT_EQ((TaskInfo{"f.py", "a@b", {}}).get_full_name(), "f.py@a@b");
  EXPECT_EQ(t.get_description(), std::nullopt);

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
}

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

  auto doc = get_task_doc(plain);
  ASSERT_TRUE(doc.ok()) << chain(doc.error());
  ASSERT_TRUE(doc->has_value());
  EXPECT_EQ((*doc)->description, "Answers anything.");
  ASSERT_EQ((*doc)->params.size(), 1u);
  EXPECT_EQ((*doc)->params[0].arg_name, "topic");

  // Without a text docstring the companion is not asked.
  run("vtask.parse_task_doc = record\n");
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

TEST_F(TaskCompanionTest, EvalTasksPassesElevenArguments) {
  run("vtask.eval_tasks = record\n");
  auto r = eval_tasks({"a.py@t"}, {"m1", "m2"}, {"n=1"}, std::nullopt, 5, {"s1"}, true, "docker", std::nullopt, 4,
                      "logs");
  ASSERT_TRUE(r.ok()) << chain(r.error());
  EXPECT_EQ(calls(), "[(['a.py@t'], ['m1', 'm2'], ['n=1'], None, 5, ['s1'], True, 'docker', None, 4, 'logs')]");

  run("def fail(*args):\n    raise RuntimeError('boom')\nvtask.eval_tasks = fail\n");
  auto failed = eval_tasks({}, {}, {}, "d", std::nullopt, {}, false, std::nullopt, 2, 4, "logs");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(chain(failed.error()), "RuntimeError: boom");
}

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
  for (const auto& c : cases) {
    run("vdata.list_datasets = lambda paths: " + c.result + "\n");
    auto r = dataset::list_datasets({});
    ASSERT_FALSE(r.ok()) << c.result;
    EXPECT_NE(chain(r.error()).find(c.error), std::string::npos) << chain(r.error());
  }
}

}  // namespace
}  // namespace vesk::inspect::task
