/*
 * Turns C++ values into new Python references and reports any failure as the fetched Python error.
 * Imports, attribute lookups and calls all funnel into call, which packs the arguments into a
 * tuple and runs the callable inside an InterruptScope. The outermost scope on a thread swaps
 * Python's default_int_handler in for SIGINT and puts both earlier handlers back when it ends. It
 * does so only when no InterruptsKeptByProcess is alive. A thread-local depth and a process-wide
 * atomic count are the state these pieces share.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "py/call.hpp"

#include <atomic>
#include <csignal>

#include "logger/log.hpp"
#include "py/exception.hpp"

namespace vesk::py {
constexpr std::string_view log_target = "vesk::py";

namespace {
// Counts the live InterruptScopes on this thread; only the outermost one installs handlers.
thread_local int t_interrupt_depth = 0;
// Counts the live InterruptsKeptByProcess on any thread; it is atomic because it is changed
// without the interpreter lock.
std::atomic<int> g_kept_by_process{0};
}  // namespace

Result<Object> str(std::string_view text) {
  PyObject* o = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (!o) return fetch_error();
  return Object::steal(o);
}

// Cannot fail, so it needs no Result.
Object boolean(bool value) { return Object::borrow(value ? Py_True : Py_False); }

Result<Object> integer(std::int64_t value) {
  PyObject* o = PyLong_FromLongLong(value);
  if (!o) return fetch_error();
  return Object::steal(o);
}

Result<Object> unsigned_integer(std::size_t value) {
  PyObject* o = PyLong_FromSize_t(value);
  if (!o) return fetch_error();
  return Object::steal(o);
}

Object none() { return Object::borrow(Py_None); }

Result<Object> opt_str(const std::optional<std::string>& text) {
  // An absent value maps to None without touching Python's error state.
  if (!text) return none();
  return str(*text);
}

Result<Object> opt_integer(std::optional<std::int64_t> value) {
  if (!value) return none();
  return integer(*value);
}

Result<Object> opt_unsigned_integer(std::optional<std::size_t> value) {
  if (!value) return none();
  return unsigned_integer(*value);
}

Result<Object> str_list(const std::vector<std::string>& texts) {
  // The null check comes right after the steal, so a failed PyList_New is reported through
  // fetch_error.
  Object list = Object::steal(PyList_New(static_cast<Py_ssize_t>(texts.size())));
  if (!list) return fetch_error();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Object item = VESK_TRY(str(texts[i]));
    // PyList_SET_ITEM takes over the reference, so the item is released into the list.
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item.release());
  }
  return list;
}

Result<Object> import(std::string_view module) {
  Object name = VESK_TRY(str(module));
  PyObject* m = PyImport_Import(name.get());
  if (!m) return fetch_error();
  return Object::steal(m);
}

Result<Object> call(PyObject* callable, std::vector<Object> args) {
  Object tuple = Object::steal(PyTuple_New(static_cast<Py_ssize_t>(args.size())));
  if (!tuple) return fetch_error();
  for (std::size_t i = 0; i < args.size(); ++i)
    PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), args[i].release());
  // Drops the now-empty wrappers left in args.
  args.clear();

  // Routes Ctrl-C into Python only for the call and the signal check below.
  InterruptScope interrupts;
  PyObject* r = PyObject_Call(callable, tuple.get(), nullptr);
  Result<Object> result = r ? Result<Object>(Object::steal(r)) : Result<Object>(fetch_error());
  // A Ctrl-C that arrived as the call returned is still reported, not left for later.
  if (PyErr_CheckSignals() < 0) {
    // When the call itself failed, this fetch only clears the interrupt, and the call's own error
    // stays the answer.
    Error interrupted = fetch_error();
    if (result.ok()) result = std::move(interrupted);
  }
  return result;
}

Result<Object> call_function(std::string_view module, std::string_view function, std::vector<Object> args) {
  Object m = VESK_TRY(import(module));
  // The attribute name is decoded strictly as UTF-8, unlike str(), so a name that is not valid
  // UTF-8 fails here.
  Object name = Object::steal(PyUnicode_FromStringAndSize(function.data(), static_cast<Py_ssize_t>(function.size())));
  if (!name) return fetch_error();
  PyObject* f = PyObject_GetAttr(m.get(), name.get());
  if (!f) return fetch_error();
  Object func = Object::steal(f);
  return call(func.get(), std::move(args));
}

Result<Object> py_call(std::string_view module, std::string_view function, std::string_view text, bool flag) {
  std::vector<Object> args;
  // VESK_TRY returns at once on a failed conversion, so no import or call happens.
  args.push_back(VESK_TRY(str(text)));
  args.push_back(boolean(flag));
  return call_function(module, function, std::move(args));
}

Result<Object> py_call(std::string_view module, std::string_view function, std::string_view text) {
  std::vector<Object> args;
  args.push_back(VESK_TRY(str(text)));
  return call_function(module, function, std::move(args));
}

Result<Object> py_call(std::string_view module, std::string_view function, const std::vector<std::string>& texts) {
  std::vector<Object> args;
  args.push_back(VESK_TRY(str_list(texts)));
  return call_function(module, function, std::move(args));
}

InterruptScope::InterruptScope() {
  // The depth rises even on this early return, so the destructor's unconditional decrement
  // balances it. The keeper count is read only here, so a keeper created later does not affect a
  // scope that already exists.
  if (t_interrupt_depth++ > 0 || g_kept_by_process.load() > 0) return;
  using SigAction = struct sigaction;
  // Kept on the heap so the header can hold it as a void pointer. On success it passes to
  // previous_action_; otherwise it is deleted below.
  auto* old = new SigAction();
  if (sigaction(SIGINT, nullptr, old) != 0) {
    delete old;
    return;
  }
  PyObject *saved_type, *saved_value, *saved_tb;
  // Stashes any pending Python error so that the imports and calls below cannot clobber it. It is
  // restored at the end.
  PyErr_Fetch(&saved_type, &saved_value, &saved_tb);
  // Python only turns a SIGINT into KeyboardInterrupt when its own handler table holds
  // default_int_handler; installing it through the signal module also installs the process-level
  // handler. Both are put back when the scope ends. This fails off the main thread: then nothing
  // changes.
  PyObject* signal = PyImport_ImportModule("signal");
  PyObject* previous = signal ? PyObject_CallMethod(signal, "getsignal", "i", SIGINT) : nullptr;
  PyObject* handler = signal ? PyObject_GetAttrString(signal, "default_int_handler") : nullptr;
  // Each step runs only if the step before it succeeded, so any failure leaves set null.
  PyObject* set = (previous && handler) ? PyObject_CallMethod(signal, "signal", "iO", SIGINT, handler) : nullptr;
  if (set) {
    active_ = true;
    // Ownership moves to the members. Nulling the locals keeps the releases and the delete below
    // from freeing them.
    previous_handler_ = Object::steal(previous);
    previous_action_ = old;
    previous = nullptr;
    old = nullptr;
  } else {
    PyErr_Clear();
    LOG_TRACE("Ctrl-C stays with the process during this call");
  }
  Py_XDECREF(set);
  Py_XDECREF(handler);
  Py_XDECREF(previous);
  Py_XDECREF(signal);
  delete old;
  PyErr_Restore(saved_type, saved_value, saved_tb);
}

InterruptScope::~InterruptScope() {
  // Always undoes the constructor's increment, whether or not this scope installed anything.
  --t_interrupt_depth;
  if (!active_) return;
  PyObject *saved_type, *saved_value, *saved_tb;
  PyErr_Fetch(&saved_type, &saved_value, &saved_tb);
  PyObject* signal = PyImport_ImportModule("signal");
  // A previous handler of None (one Python did not install) cannot be set back at Python level;
  // the process-level one is restored below in every case.
  if (signal && previous_handler_.get() != Py_None) {
    // The result of this call is discarded, and any error it raises is cleared just below.
    PyObject* r = PyObject_CallMethod(signal, "signal", "iO", SIGINT, previous_handler_.get());
    Py_XDECREF(r);
  }
  PyErr_Clear();
  Py_XDECREF(signal);
  using SigAction = struct sigaction;
  auto* old = static_cast<SigAction*>(previous_action_);
  // Puts back the process-level action saved before Python's handler went in, which also covers a
  // previous handler of None.
  sigaction(SIGINT, old, nullptr);
  delete old;
  PyErr_Restore(saved_type, saved_value, saved_tb);
}

// Atomic, so keepers may be made and dropped on any thread without the interpreter lock.
InterruptsKeptByProcess::InterruptsKeptByProcess() { ++g_kept_by_process; }

InterruptsKeptByProcess::~InterruptsKeptByProcess() { --g_kept_by_process; }

}  // namespace vesk::py
