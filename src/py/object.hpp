// The embedded interpreter: starting it, its lock, and owned references to its objects.
//
// Python.h stays out of this header; code that needs the C API includes it itself.
#pragma once

#include <cstddef>
#include <utility>

#include "error/error.hpp"

struct _object;
using PyObject = _object;

namespace vesk::py {

// Starts the interpreter once per process, without its signal handlers, and gives the lock
// back so that no thread holds it outside a LockScope. Later calls return the first outcome.
// A broken or missing Python installation is reported as a General error, not an abort.
error::Status start();

// Whether start() has succeeded (or the interpreter was already running).
bool started();

// Holds the interpreter lock for the calling thread while it lives. A scope opened on a thread
// that already holds one takes nothing and gives nothing back. Every opening, nested or not,
// first releases the references that other threads dropped without the lock.
// The interpreter must have been started.
class LockScope {
 public:
  LockScope();
  ~LockScope();
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

 private:
  bool took_ = false;
  int state_ = 0;  // PyGILState_STATE, kept when this scope took the lock
};

// Whether the calling thread holds the interpreter lock.
bool holds_lock();

// Pauses the interpreter's cyclic garbage collector while it lives and restores its earlier state
// after. Reading a log builds millions of objects in trees without cycles, and every collection
// during the read would walk all of them again; what the pause leaves is collected afterwards.
// Lock held for the whole life of the pause.
class GcPause {
 public:
  GcPause();
  ~GcPause();
  GcPause(const GcPause&) = delete;
  GcPause& operator=(const GcPause&) = delete;

 private:
  bool was_enabled_;
};

// A counted strong reference to a Python object. Copying takes a new reference (briefly taking
// the lock when the thread holds none); dropping it without the lock queues the release until
// the next LockScope opens, on any thread.
class Object {
 public:
  Object() = default;
  // Takes over a new reference (may be null).
  static Object steal(PyObject* o) noexcept { return Object(o); }
  // Takes a new reference to a borrowed object. The lock must be held.
  static Object borrow(PyObject* o) noexcept;

  Object(const Object& other);
  Object& operator=(const Object& other);
  Object(Object&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Object& operator=(Object&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~Object() { reset(); }

  PyObject* get() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Gives up ownership of the reference without releasing it.
  PyObject* release() noexcept { return std::exchange(p_, nullptr); }
  void reset() noexcept;

 private:
  explicit Object(PyObject* p) noexcept : p_(p) {}
  PyObject* p_ = nullptr;
};

// The number of references waiting for a lock scope to release them (for tests).
std::size_t pending_releases();

}  // namespace vesk::py
