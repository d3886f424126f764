#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "py/object.hpp"

#include <atomic>
#include <csignal>
#include <mutex>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "logger/log.hpp"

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
