#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "py/object.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "debug/debug.hpp"
#include "logger/log.hpp"
#include "util/util.hpp"

namespace vesk::py {
constexpr std::string_view log_target = "vesk::py";

namespace {

std::mutex g_start_mutex;
std::optional<error::Status> g_start_result;
std::atomic<bool> g_started{false};

thread_local int t_depth = 0;

// References dropped by threads without the lock. The queue is never destroyed: references
// held by static objects may still be dropped while the process exits.
std::mutex g_pending_mutex;
std::vector<PyObject*>& g_pending = *new std::vector<PyObject*>();
std::atomic<bool> g_has_pending{false};

void release_pending() {
  if (!g_has_pending.load(std::memory_order_acquire)) return;
  std::vector<PyObject*> batch;
  {
    std::lock_guard lock(g_pending_mutex);
    batch.swap(g_pending);
    g_has_pending.store(false, std::memory_order_release);
  }
  for (PyObject* o : batch) Py_DECREF(o);
}

// Whether `module` can be imported as the path stands; a search that fails counts as found, so
// that the import itself reports the failure. Lock held.
bool findable(const char* module) {
  PyObject* util = PyImport_ImportModule("importlib.util");
  PyObject* spec = util ? PyObject_CallMethod(util, "find_spec", "s", module) : nullptr;
  Py_XDECREF(util);
  if (!spec) {
    PyErr_Clear();
    return true;
  }
  const bool found = spec != Py_None;
  Py_DECREF(spec);
  return found;
}

// `dir` for sys.path (bytes through the file-system encoding), logged with what it is for. `at`
// is an index, or -1 to append. Lock held.
void add_to_path(const std::filesystem::path& dir, Py_ssize_t at, std::string_view why) {
  PyObject* item = PyUnicode_DecodeFSDefault(dir.c_str());
  PyObject* path = PySys_GetObject("path");
  const int failed = !item || !path || (at < 0 ? PyList_Append(path, item) : PyList_Insert(path, at, item));
  if (failed) {
    PyErr_Clear();
  } else {
    LOG_DEBUG("{}: {} {} {} sys.path", why, at < 0 ? "appended" : "inserted", debug::quote(dir.string()),
              at < 0 ? "to" : "into");
  }
  Py_XDECREF(item);
}

// Appends `dir` to sys.path when `module` cannot be found and `dir` exists. Lock held.
void append_unless_findable(const char* module, const std::filesystem::path& dir) {
  std::error_code ec;
  if (findable(module) || !std::filesystem::is_directory(dir, ec)) return;
  add_to_path(dir, -1, fmt::format("{} not found", module));
}

// `path` made absolute and normal as the interpreter makes the entries of PYTHONPATH: no
// trailing separator, the empty path being the current directory.
std::filesystem::path as_python_entry(const std::filesystem::path& path) {
  std::error_code ec;
  auto entry = (path.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(path, ec)).lexically_normal();
  if (!entry.has_filename() && entry != entry.root_path()) entry = entry.parent_path();
  return entry;
}

// The number of leading sys.path entries that come from PYTHONPATH (the interpreter puts them
// first, without repeats). Lock held.
Py_ssize_t pythonpath_entries() {
  const char* env = std::getenv("PYTHONPATH");
  PyObject* path = PySys_GetObject("path");
  if (!env || !*env || !path) return 0;
  std::vector<std::filesystem::path> given;
  for (const auto& p : util::split_paths(env)) given.push_back(as_python_entry(p));
  Py_ssize_t n = 0;
  for (; n < PyList_Size(path); ++n) {
    PyObject* bytes = PyUnicode_EncodeFSDefault(PyList_GetItem(path, n));
    if (!bytes) {
      PyErr_Clear();
      break;
    }
    const auto entry = as_python_entry(PyBytes_AsString(bytes));
    Py_DECREF(bytes);
    if (std::find(given.begin(), given.end(), entry) == given.end()) break;
  }
  return n;
}

// The running binary, canonical; empty when it cannot be told.
std::filesystem::path own_binary() {
  std::error_code ec;
  auto self = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

// Whether `path` lies in `dir` (both canonical).
bool lies_in(const std::filesystem::path& path, const std::filesystem::path& dir) {
  auto rel = path.lexically_relative(dir);
  return !rel.empty() && *rel.begin() != "..";
}

// The site directory that `cmake --install` gave the Python packages under the prefix of a
// binary installed as <prefix>/bin/vesk: the one configured at build time, else Debian's for
// /usr or for any other prefix; the first that holds the companion. Empty when none does.
std::filesystem::path installed_site(const std::filesystem::path& binary) {
  const auto prefix = binary.parent_path().parent_path();
  std::vector<std::filesystem::path> sites;
  if (const std::filesystem::path configured = VESK_PYTHON_SITE_DIR; !configured.empty())
    sites.push_back(prefix / configured);  // an absolute one stays as it is
  sites.push_back(prefix / "lib/python3.11/dist-packages");
  sites.push_back(prefix / "lib/python3/dist-packages");
  std::error_code ec;
  for (const auto& site : sites)
    if (std::filesystem::is_directory(site / "vesk_inspect", ec)) return site;
  return {};
}

// The Python packages that go with this binary. One run from its build tree finds the companion,
// and the framework stand-in where no framework is found, in the source tree it was built from,
// after PYTHONPATH and the installed packages. An installed one takes those installed with it
// under its own prefix, right after PYTHONPATH and before the interpreter's own site
// directories, so that it runs with the companion it was installed with and never with the
// tree it was built from. Lock held.
void add_own_packages() {
  const auto binary = own_binary();
  std::error_code ec;
  const auto build_dir = std::filesystem::canonical(VESK_BUILD_DIR, ec);
  if (binary.empty() || (!ec && lies_in(binary, build_dir))) {
    const std::filesystem::path dir = VESK_SOURCE_PYTHON_DIR;
    append_unless_findable("vesk_inspect", dir);
    append_unless_findable("inspect_ai", dir / "standin");
    return;
  }
  if (auto site = installed_site(binary); !site.empty())
    add_to_path(site, pythonpath_entries(), "the packages installed with vesk");
  else
    LOG_DEBUG("no packages installed with vesk under {}", debug::quote(binary.parent_path().parent_path().string()));
}

error::Status do_start() {
  if (Py_IsInitialized()) {
    LOG_DEBUG("interpreter already running");
    return {};
  }
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  // The process keeps its own signal dispositions; Ctrl-C is routed into Python only around
  // companion calls (see call.cpp).
  config.install_signal_handlers = 0;
  config.parse_argv = 0;
  // Leave the buffering of the process's own C streams alone (PYTHONUNBUFFERED would change it).
  config.configure_c_stdio = 0;
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  PyStatus status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status)) {
    std::string reason = status.err_msg ? status.err_msg : "unknown error";
    if (PyStatus_IsExit(status)) reason = fmt::format("it exited with code {}", status.exitcode);
    LOG_DEBUG("interpreter start failed: {}", reason);
    return Error::general(fmt::format("Cannot start the Python interpreter: {}", reason));
  }
  // The signal module, on its first import, installs Python's own Ctrl-C handler wherever
  // SIGINT was left at its default: import it now and give the process its disposition back,
  // so that a later import (by the framework, say) cannot take Ctrl-C over either.
  if (PyObject* signal = PyImport_ImportModule("signal")) {
    Py_DECREF(signal);
  } else {
    PyErr_Clear();
  }
  sigaction(SIGINT, &before, nullptr);
  add_own_packages();
  // Initialisation leaves the lock with this thread; hand it back.
  PyEval_SaveThread();
  LOG_DEBUG("interpreter started");
  return {};
}

}  // namespace

error::Status start() {
  if (g_started.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(g_start_mutex);
  if (!g_start_result) {
    g_start_result = do_start();
    if (g_start_result->ok()) g_started.store(true, std::memory_order_release);
  }
  return *g_start_result;
}

bool started() { return g_started.load(std::memory_order_acquire); }

LockScope::LockScope() {
  if (t_depth > 0) {
    ++t_depth;
  } else {
    state_ = static_cast<int>(PyGILState_Ensure());
    took_ = true;
    t_depth = 1;
  }
  release_pending();
}

LockScope::~LockScope() {
  --t_depth;
  if (took_) PyGILState_Release(static_cast<PyGILState_STATE>(state_));
}

bool holds_lock() {
  if (t_depth > 0) return true;
  return started() && PyGILState_Check();
}

GcPause::GcPause() : was_enabled_(PyGC_Disable() == 1) {}

GcPause::~GcPause() {
  if (was_enabled_) PyGC_Enable();
}

Object Object::borrow(PyObject* o) noexcept {
  Py_XINCREF(o);
  return Object(o);
}

Object::Object(const Object& other) : p_(other.p_) {
  if (!p_) return;
  if (holds_lock()) {
    Py_INCREF(p_);
  } else {
    LockScope scope;
    Py_INCREF(p_);
  }
}

Object& Object::operator=(const Object& other) {
  if (this != &other) {
    Object copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void Object::reset() noexcept {
  PyObject* p = std::exchange(p_, nullptr);
  if (!p) return;
  if (holds_lock()) {
    Py_DECREF(p);
    return;
  }
  std::lock_guard lock(g_pending_mutex);
  g_pending.push_back(p);
  g_has_pending.store(true, std::memory_order_release);
}

std::size_t pending_releases() {
  std::lock_guard lock(g_pending_mutex);
  return g_pending.size();
}

}  // namespace vesk::py
