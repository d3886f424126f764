// The interpreter itself: start, lock scopes, references across threads, calls, exceptions.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "dialog/dialog.hpp"
#include "py_fixture.hpp"
#include "term/style.hpp"

namespace vesk::py {
namespace {

using testing::chain;
using testing::PyTest;

// Used both to name the written file and as the module in calls, so it also appears in the
// expected AttributeError text.
constexpr const char* kModule = "bridge_fixture";

// A started interpreter, the lock held, and a small module of our own first on sys.path, in a
// directory of its own that the test removes.
class CallTest : public PyTest {
 protected:
  // If the base fixture could not start the interpreter, no Python code is run.
  void SetUp() override {
    PyTest::SetUp();
    if (HasFatalFailure()) return;
    install_module();
  }
  // An empty `dir_` means SetUp stopped before `install_module`, so there is nothing to undo. The
  // path leaves sys.path before the directory is deleted, so no later import looks there.
  void TearDown() override {
    if (!dir_.empty()) {
      run(fmt::format("import sys\nsys.path.remove({:?})\n", dir_.string()));
      std::filesystem::remove_all(dir_);
    }
    PyTest::TearDown();
  }
  void install_module() {
    // The process id in the name keeps test processes that run at the same time from sharing one
    // directory.
    dir_ = std::filesystem::temp_directory_path() / fmt::format("vesk-py-{}", ::getpid());
    std::filesystem::create_directories(dir_);
    // `echo` returns the repr of its arguments, so a call's conversion of C++ values can be
    // compared as text. `interrupt_me` sends SIGINT to its own process, then sleeps about two
    // seconds (200 × 0.01 s), and returns only if the signal never became an exception.
    std::ofstream(dir_ / fmt::format("{}.py", kModule)) << R"PY(
import os, signal, time

def echo(*args):
    return repr(args)

def fail():
    raise ValueError("bad input")

def chained():
    try:
        {}["inner"]
    except KeyError as e:
        raise ValueError("outer") from e

def exit_with(code):
    raise SystemExit(code)

def interrupt_me():
    os.kill(os.getpid(), signal.SIGINT)
    for _ in range(200):
        time.sleep(0.01)
    return "not interrupted"
)PY";
    // `{:?}` writes the path as a quoted, escaped string literal into the Python source.
    run(fmt::format("import sys\nsys.path.insert(0, {:?})\n", dir_.string()));
  }
  std::filesystem::path dir_;
};

// This fixture only starts the interpreter, without taking the lock, so tests can check the lock
// state themselves.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = start();
    ASSERT_TRUE(started.ok()) << started.error().display();
  }
};

// Checks that the interpreter comes from the system installation: prefix /usr, a standard library
// under /usr/lib/python3.11, version 3.11.
TEST_F(BridgeTest, UsesTheSystemInterpreterAndHonoursPythonPath) {
  EXPECT_TRUE(start().ok());  // a second start does nothing
  EXPECT_TRUE(started());
  LockScope lock;
  PyObject* ns = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* r = PyRun_String("import sys, os\n"
                             "prefix = sys.prefix\n"
                             "stdlib = os.__file__\n"
                             "version = '%d.%d' % sys.version_info[:2]\n",
                             Py_file_input, ns, ns);
  ASSERT_NE(r, nullptr);
  Py_DECREF(r);
  EXPECT_EQ(*to_string(PyDict_GetItemString(ns, "prefix")), "/usr");
  EXPECT_TRUE(to_string(PyDict_GetItemString(ns, "stdlib"))->starts_with("/usr/lib/python3.11/"));
  EXPECT_EQ(*to_string(PyDict_GetItemString(ns, "version")), "3.11");

  // Every colon-separated entry of PYTHONPATH must be on sys.path. The check is skipped when the
  // variable is unset or empty.
  const char* env = std::getenv("PYTHONPATH");
  if (!env || !*env) GTEST_SKIP() << "PYTHONPATH is not set";
  Object sys_path = *get_attr(PyImport_AddModule("sys"), std::string_view("path"));
  const auto entries = *extract<std::vector<std::string>>(sys_path.get());
  std::string_view rest = env;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string entry(rest.substr(0, colon));
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
    // With "a:b", the first pass checks "a" and leaves "b". The second finds no colon, checks "b"
    // and empties `rest`, which ends the loop.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
}

// A pause remembers whether the collector was running when it began and only re-enables it if so.
// Nested pauses therefore leave it off until the outer one ends.
TEST_F(BridgeTest, GcPauseRestoresTheCollectorsState) {
  LockScope lock;
  ASSERT_EQ(PyGC_IsEnabled(), 1);
  {
    GcPause outer;
    EXPECT_EQ(PyGC_IsEnabled(), 0);
    {
      GcPause inner;
      EXPECT_EQ(PyGC_IsEnabled(), 0);
    }
    EXPECT_EQ(PyGC_IsEnabled(), 0);  // the inner pause found it paused and leaves it so
  }
  EXPECT_EQ(PyGC_IsEnabled(), 1);
  PyGC_Disable();
  { GcPause pause; }
  EXPECT_EQ(PyGC_IsEnabled(), 0);  // paused by someone else: left paused
  PyGC_Enable();
}

// Only the outermost scope takes and releases the lock. `holds_lock` and `PyGILState_Check` agree
// while it is held.
TEST_F(BridgeTest, NestedLockScopesTakeTheLockOnce) {
  EXPECT_FALSE(holds_lock());
  {
    LockScope outer;
    EXPECT_TRUE(PyGILState_Check());
    {
      LockScope inner;
      EXPECT_TRUE(holds_lock());
    }
    // Closing the inner scope gave nothing back.
    EXPECT_TRUE(PyGILState_Check());
  }
  EXPECT_FALSE(holds_lock());

  // Released for real: another thread can take it.
  auto other = std::async(std::launch::async, [] {
    LockScope scope;
    return PyGILState_Check() == 1;
  });
  if (other.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the lock was never released";
    std::_Exit(1);
  }
  EXPECT_TRUE(other.get());
}

// A reference dropped without the lock is queued, not released. Trace: `count` is n after `keep`
// and the borrowed `dropped`. The thread's copy makes it n + 1. Draining the two queued releases
// gives n − 1.
TEST_F(BridgeTest, ReferencesDroppedWithoutTheLockAreReleasedLater) {
  Object keep;
  Object dropped;
  Py_ssize_t count = 0;
  {
    LockScope lock;
    keep = Object::steal(PyList_New(0));
    dropped = Object::borrow(keep.get());
    count = Py_REFCNT(keep.get());
  }
  std::thread([&] {
    Object copy = dropped;  // copying takes the lock briefly
    {
      LockScope lock;
      EXPECT_EQ(Py_REFCNT(keep.get()), count + 1);
    }
    copy.reset();     // no lock held here: queued
    dropped.reset();  // queued
  }).join();
  // `copy` and `dropped` were both reset without the lock, so two releases wait.
  EXPECT_EQ(pending_releases(), 2u);
  {
    LockScope lock;  // opening a scope releases them
    EXPECT_EQ(pending_releases(), 0u);
    EXPECT_EQ(Py_REFCNT(keep.get()), count - 1);
  }
  LockScope lock;
  keep.reset();
}

TEST_F(CallTest, PyCallForms) {
  struct Row {
    const char* what;
    Result<Object> result;
    const char* expected;
  };
  Row rows[] = {
      {"text and flag", py_call(kModule, "echo", "a", true), "ok ('a', True)"},
      {"text and false", py_call(kModule, "echo", "a", false), "ok ('a', False)"},
      {"one text", py_call(kModule, "echo", "logs/x.eval"), "ok ('logs/x.eval',)"},
      {"list of texts", py_call(kModule, "echo", std::vector<std::string>{"x", "y"}), "ok (['x', 'y'],)"},
      {"empty list", py_call(kModule, "echo", std::vector<std::string>{}), "ok ([],)"},
      {"bytes that are not UTF-8", py_call(kModule, "echo", "a\xff"), "ok ('a\\udcff',)"},
      {"no module", py_call("no_such_module_for_vesk", "f", "a"),
       "ModuleNotFoundError: No module named 'no_such_module_for_vesk'"},
      {"no function", py_call(kModule, "missing", "a"),
       "AttributeError: module 'bridge_fixture' has no attribute 'missing'"},
      {"raises", py_call(kModule, "fail", std::vector<std::string>{}),
       "TypeError: fail() takes 0 positional arguments but 1 was given"},
      {"exits", call_function(kModule, "exit_with", {*integer(0)}), "SystemExit: 0"},
  };
  for (auto& row : rows) {
    const std::string got = row.result.ok() ? "ok " + object_text(row.result->get()) : chain(row.result.error());
    EXPECT_EQ(got, row.expected) << row.what;
  }
}

TEST_F(CallTest, CtrlCDuringACallRaisesKeyboardInterruptInPythonUnlessTheProcessKeepsIt) {
  // A static `sig_atomic_t` lets the captureless lambda, which converts to a plain handler
  // pointer, record the signal.
  static volatile std::sig_atomic_t caught = 0;
  struct sigaction ours {};
  ours.sa_handler = [](int) { caught = 1; };
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGINT, &ours, &saved), 0);

  struct Row {
    bool kept;
    const char* expected;
    int caught;
  };
  // Without the guard, SIGINT during the call becomes KeyboardInterrupt in Python and the process
  // handler never runs. With `InterruptsKeptByProcess` alive, the process handler gets the signal
  // and Python runs to completion.
  for (const Row& row : {Row{false, "KeyboardInterrupt: ", 0}, Row{true, "ok not interrupted", 1}}) {
    caught = 0;
    std::optional<InterruptsKeptByProcess> kept;
    if (row.kept) kept.emplace();
    auto r = call_function(kModule, "interrupt_me", {});
    EXPECT_EQ(r.ok() ? "ok " + object_text(r->get()) : chain(r.error()), row.expected) << row.kept;
    EXPECT_EQ(caught, row.caught) << row.kept;
  }

  // The process's own handler is back once the call is over.
  caught = 0;
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, ours.sa_handler);
  std::raise(SIGINT);
  EXPECT_EQ(caught, 1);
  // Zero means no signal was left pending for Python after the raised SIGINT.
  EXPECT_EQ(PyErr_CheckSignals(), 0);
  // Restores the handler that was in place before this test.
  sigaction(SIGINT, &saved, nullptr);
}

// An exception's text is its type's qualified name, ": ", then its str. `SystemExit()` leaves
// nothing after the colon, and a `__str__` that raises gives a fixed placeholder.
TEST_F(PyTest, ExceptionTexts) {
  run("class Outer:\n    class Inner(Exception):\n        pass\n"
      "class NoStr(Exception):\n    def __str__(self):\n        raise RuntimeError('x')\n");
  struct Row {
    const char* code;
    const char* expected;
  };
  const Row rows[] = {
      {"raise SystemExit(0)", "SystemExit: 0"},
      {"raise SystemExit(1)", "SystemExit: 1"},
      {"raise SystemExit()", "SystemExit: "},
      {"raise Outer.Inner('deep')", "Outer.Inner: deep"},
      {"raise NoStr()", "NoStr: <exception str() failed>"},
  };
  for (const auto& row : rows) {
    Error e = raised(row.code);
    ASSERT_NE(as_exception(e), nullptr);
    EXPECT_EQ(exception_text(*as_exception(e)), row.expected) << row.code;
  }
  EXPECT_EQ(error_text(Error::general("plain")), "plain");

  // The parts a debug record of a failed call shows.
  Error e = raised("def f():\n    raise ValueError('x')\nf()");
  const PyException& ex = *as_exception(e);
  EXPECT_EQ(exception_repr(ex), "ValueError('x')");
  EXPECT_EQ(exception_type_repr(ex), "<class 'ValueError'>");
  const auto tb = exception_traceback(ex);
  ASSERT_TRUE(tb.has_value());
  EXPECT_TRUE(tb->starts_with("Traceback (most recent call last):\n  File \"<string>\", line 3")) << *tb;
  EXPECT_NE(tb->find("in f"), std::string::npos) << *tb;
  EXPECT_FALSE(exception_traceback(*as_exception(new_error(Exc::TypeError, "made"))).has_value());
}

TEST_F(CallTest, PyErrorIsPrintedOnceWithItsCauseChain) {
  // sys.stderr is swapped for a StringIO, so whatever `display` prints can be read back
  // afterwards.
  run("import io, sys\nsaved_stderr = sys.stderr\nsys.stderr = captured = io.StringIO()\n");
  auto r = call_function(kModule, "chained", {});
  ASSERT_FALSE(r.ok());
  Error copy = r.error();
  // `display` prints the exception with its cause chain and returns an empty string.
  EXPECT_EQ(r.error().display(), "");
  EXPECT_EQ(copy.display(), "");  // a copy shares the exception: nothing printed again
  auto field = field_error("Score", "answer", new_error(Exc::TypeError, "'NoneType' object cannot be cast as 'str'"));
  EXPECT_EQ(field.display(), "");
  run("sys.stderr = saved_stderr\ntext = captured.getvalue()\n");
  const std::string text = *to_string(eval("text").get());

  const auto inner = text.find("KeyError: 'inner'");
  const auto link = text.find("The above exception was the direct cause of the following exception:");
  const auto outer = text.find("ValueError: outer");
  ASSERT_NE(inner, std::string::npos) << text;
  ASSERT_NE(link, std::string::npos) << text;
  ASSERT_NE(outer, std::string::npos) << text;
  EXPECT_LT(inner, link);
  EXPECT_LT(link, outer);
  EXPECT_NE(text.find("Traceback (most recent call last):"), std::string::npos);
  // Searching again past the first hit proves the outer exception was printed once, not once per
  // copy.
  EXPECT_EQ(text.find("ValueError: outer", outer + 1), std::string::npos) << "printed twice:\n" << text;
  // The field error shows its cause first.
  const auto cast = text.find("TypeError: 'NoneType' object cannot be cast as 'str'");
  const auto wrapper = text.find("TypeError: failed to extract field Score.answer");
  ASSERT_NE(cast, std::string::npos) << text;
  ASSERT_NE(wrapper, std::string::npos) << text;
  // The field error prints its cause, the cast failure, before its own wrapper line.
  EXPECT_LT(cast, wrapper);
}

TEST_F(CallTest, ErrorReportIsTheDisplayAsTextAndPrintsNothing) {
  run("import io, sys\nsaved_stderr = sys.stderr\nsys.stderr = captured = io.StringIO()\n");
  auto r = call_function(kModule, "chained", {});
  ASSERT_FALSE(r.ok());
  // `error_report` builds the same layout as text but prints nothing, which is why the captured
  // stream stays empty.
  const std::string text = error_report(r.error());
  auto field = field_error("Score", "answer", new_error(Exc::TypeError, "'NoneType' object cannot be cast as 'str'"));
  const std::string field_text = error_report(field);
  run("sys.stderr = saved_stderr\ntext = captured.getvalue()\n");
  EXPECT_EQ(*to_string(eval("text").get()), "");

  // The reason first, then the interpreter's layout: the cause's traceback and line, the link,
  // the outer ones last.
  EXPECT_TRUE(text.starts_with("ValueError: outer\n\nTraceback (most recent call last):\n")) << text;
  const auto inner = text.find("KeyError: 'inner'");
  const auto link = text.find("The above exception was the direct cause of the following exception:");
  ASSERT_NE(inner, std::string::npos) << text;
  ASSERT_NE(link, std::string::npos) << text;
  EXPECT_LT(inner, link);
  EXPECT_TRUE(text.ends_with("ValueError: outer")) << text;
  // The report starts with the reason and the field path, then a blank line, the cause, the link
  // and the wrapper.
  EXPECT_EQ(field_text,
            "TypeError: 'NoneType' object cannot be cast as 'str' at Score.answer\n\n"
            "TypeError: 'NoneType' object cannot be cast as 'str'\n\n"
            "The above exception was the direct cause of the following exception:\n\n"
            "TypeError: failed to extract field Score.answer");
  EXPECT_EQ(error_report(Error::general("plain")), "plain");
}

// A companion call that ends Python with SystemExit, as a prompt-driven command ends with it:
// code 0 is a quiet success, any other code the "Error" closing line and the same error.
TEST_F(CallTest, SystemExitFromACallEndsAPromptDrivenCommand) {
  // Code 0 closes quietly and succeeds. Any other code writes the Error closing line and returns
  // the SystemExit error.
  const struct {
    int code;
    const char* line;
    bool ok;
  } cases[] = {{0, "", true}, {1, "└  Error\n\n", false}, {2, "└  Error\n\n", false}};
  for (const auto& c : cases) {
    auto r = call_function(kModule, "exit_with", {*integer(c.code)});
    ASSERT_FALSE(r.ok());
    char* buf = nullptr;
    std::size_t len = 0;
    // `open_memstream` collects the output in a malloc'd buffer whose `buf` and `len` hold the
    // result after `fclose`. That is why the buffer is read only after closing and freed after.
    std::FILE* f = ::open_memstream(&buf, &len);
    // With colour off and Unicode on, the closing line is plain text with its box character.
    // Resetting to `nullopt` afterwards restores detection for later tests.
    term::force_colors(false);
    term::force_unicode(true);
    error::Status out = dialog::handle_dialog_result(std::move(r).error(), f);
    term::force_colors(std::nullopt);
    term::force_unicode(std::nullopt);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, len), c.line) << c.code;
    std::free(buf);
    EXPECT_EQ(out.ok(), c.ok) << c.code;
    if (!out.ok()) {
      EXPECT_EQ(chain(out.error()), fmt::format("SystemExit: {}", c.code));
    }
  }
}

// A bad PYTHONHOME must give an error from both starts rather than aborting. The child exits with
// 3 only when both failed and `started` is still false. The threadsafe style re-runs the binary
// for the child process.
TEST(BridgeStart, BrokenInstallationIsReportedNotAborted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("PYTHONHOME", "/nonexistent-python-home", 1);
        auto first = start();
        auto second = start();
        std::fprintf(stderr, "[%s] [%s]", first.ok() ? "started" : first.error().display().c_str(),
                     second.ok() ? "started" : second.error().display().c_str());
        std::_Exit(!first.ok() && !second.ok() && !started() ? 3 : 0);
      },
      ::testing::ExitedWithCode(3),
      "\\[Cannot start the Python interpreter: [^]]+\\] \\[Cannot start the Python interpreter: ");
}

}  // namespace
}  // namespace vesk::py
