/*
 * Turns Python exceptions into error values and those values back into text. fetch_error and
 * new_error each wrap one normalised exception instance in a shared PyException inside Error::Py;
 * with_cause links two of them through __cause__, and marks are plain attributes set on the
 * instance. Every reader takes the lock, and print_exception, error_report and exception_traceback
 * set aside the caller's pending exception and restore it, so calling them leaves the
 * interpreter's error state as it was. print_exception is registered with the error module during
 * static initialisation.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "py/exception.hpp"

#include <cstdio>
#include <optional>

#include "py/convert.hpp"
#include "term/safe.hpp"

namespace vesk::py {
namespace {

PyObject* exc_type(Exc type) {
  switch (type) {
    case Exc::TypeError:
      return PyExc_TypeError;
    case Exc::ValueError:
      return PyExc_ValueError;
    case Exc::OverflowError:
      return PyExc_OverflowError;
    case Exc::SystemError:
      return PyExc_SystemError;
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return PyExc_SystemError;
}

Error wrap(PyObject* instance) {
  // Takes over the new reference in `instance`; copies of the returned Error share this one
  // PyException and its printed flag.
  return Error(Error::Py{std::make_shared<PyException>(Object::steal(instance))});
}

// The text of one exception instance (lock held).
std::string instance_text(PyObject* exc) {
  std::string text = type_qualname(reinterpret_cast<PyObject*>(Py_TYPE(exc)));
  text += ": ";
  PyObject* s = PyObject_Str(exc);
  // A failing str() is cleared so that the caller finds no exception pending, and a fixed text
  // stands in for the message.
  if (!s) {
    PyErr_Clear();
    return text + "<exception str() failed>";
  }
  text += str_text_lossy(s);
  Py_DECREF(s);
  return text;
}

}  // namespace

Error fetch_error() {
  PyObject *type = nullptr, *value = nullptr, *tb = nullptr;
  // Fetching clears the pending exception; from here this function owns the three references.
  PyErr_Fetch(&type, &value, &tb);
  if (!type) return new_error(Exc::SystemError, "attempted to fetch exception but none was set");
  // A type raised with a plain argument leaves `value` unnormalised; this makes it an instance of
  // `type`.
  PyErr_NormalizeException(&type, &value, &tb);
  // Storing the traceback on the instance lets it travel with the wrapped value, so the separate
  // `tb` reference can be dropped.
  if (value && tb) PyException_SetTraceback(value, tb);
  Py_XDECREF(type);
  Py_XDECREF(tb);
  if (!value) return new_error(Exc::SystemError, "attempted to fetch exception but none was set");
  return wrap(value);
}

Error new_error(Exc type, std::string_view message) {
  // The "replace" handler lets a message holding invalid UTF-8 still become a str.
  PyObject* msg = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace");
  // If building the message or the instance fails, the interpreter's own error, such as a
  // MemoryError, is returned instead.
  if (!msg) return fetch_error();
  PyObject* instance = PyObject_CallOneArg(exc_type(type), msg);
  Py_DECREF(msg);
  if (!instance) return fetch_error();
  return wrap(instance);
}

Error with_cause(Error outer, const Error& cause) {
  const PyException* o = as_exception(outer);
  const PyException* c = as_exception(cause);
  if (o && c) {
    // PyException_SetCause steals a reference, hence the increment. If either error is not a
    // Python one, `outer` comes back unchanged.
    Py_INCREF(c->value());
    PyException_SetCause(o->value(), c->value());
  }
  return outer;
}

const PyException* as_exception(const Error& error) {
  const auto* py = error.get<Error::Py>();
  return py ? py->exception.get() : nullptr;
}

namespace {
// Errors print Python exceptions through this bridge.
[[maybe_unused]] const bool printer_installed = (error::set_py_exception_printer(&print_exception), true);
}  // namespace

namespace {

// The interpreter's own display of the exception (its traceback and causes), written into a
// text instead of sys.stderr; none when it cannot be caught (lock held, no exception pending).
std::optional<std::string> captured_display(PyObject* value) {
  Object io = Object::steal(PyImport_ImportModule("io"));
  Object buffer = io ? Object::steal(PyObject_CallMethod(io.get(), "StringIO", nullptr)) : Object();
  if (!buffer) return std::nullopt;
  // An owned reference keeps the real stderr alive while sys.stderr points at the buffer.
  Object saved = Object::borrow(PySys_GetObject("stderr"));
  // PyErr_Display writes to sys.stderr, so redirecting it into a StringIO captures the
  // interpreter's full layout, with traceback and causes.
  if (PySys_SetObject("stderr", buffer.get()) != 0) return std::nullopt;
  PyObject* tb = PyException_GetTraceback(value);
  PyErr_Display(reinterpret_cast<PyObject*>(Py_TYPE(value)), value, tb);
  Py_XDECREF(tb);
  // Anything raised while displaying is discarded, so that the caller's saved state can be
  // restored cleanly.
  PyErr_Clear();
  PySys_SetObject("stderr", saved.get());  // none: the name is removed again
  Object text = Object::steal(PyObject_CallMethod(buffer.get(), "getvalue", nullptr));
  if (!text || !PyUnicode_Check(text.get())) return std::nullopt;
  return str_text_lossy(text.get());
}

// Writes `text` to the interpreter's standard error, else to the process's (lock held).
void write_stderr(const std::string& text) {
  PyObject* file = PySys_GetObject("stderr");
  Object str = Object::steal(PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
  // With no sys.stderr, a None one, or a failed decode or write, the text falls through to the C
  // stream and is not lost.
  if (file && file != Py_None && str && PyFile_WriteObject(str.get(), file, Py_PRINT_RAW) == 0) {
    Object flushed = Object::steal(PyObject_CallMethod(file, "flush", nullptr));
    PyErr_Clear();
    return;
  }
  PyErr_Clear();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void print_exception(const PyException& exception) {
  if (!exception.value()) return;
  LockScope scope;
  // The flag is tested under the lock; a second call, from any copy of the error, returns here.
  if (!exception.mark_printed()) return;
  // Flushing both C streams first keeps earlier output from interleaving with the report.
  std::fflush(stdout);
  std::fflush(stderr);
  PyObject *saved_type, *saved_value, *saved_tb;
  // The display calls into Python, so a pending exception of the caller is set aside here;
  // PyErr_Restore takes these references back.
  PyErr_Fetch(&saved_type, &saved_value, &saved_tb);
  PyObject* value = exception.value();
  std::optional<std::string> text = captured_display(value);
  // Without a captured display, only one line of type and message is written, without a traceback.
  if (!text) {
    PyErr_Clear();
    text = instance_text(value) + "\n";
  }
  // The exception's message may quote a value read from a log.
  write_stderr(term::shown_safely(*text));
  PyErr_Restore(saved_type, saved_value, saved_tb);
}

std::string exception_text(const PyException& exception) {
  if (!exception.value()) return {};
  LockScope scope;
  return instance_text(exception.value());
}

std::vector<std::string> exception_chain(const PyException& exception) {
  std::vector<std::string> out;
  if (!exception.value()) return out;
  LockScope scope;
  Object current = Object::borrow(exception.value());
  // Bounded, in case a chain loops back on itself.
  for (int i = 0; current && i < 1000; ++i) {
    out.push_back(instance_text(current.get()));
    // GetCause returns a new reference; assigning it releases the previous link.
    current = Object::steal(PyException_GetCause(current.get()));
  }
  return out;
}

namespace {

// The text attribute `name` of an exception instance, or empty (lock held).
std::string attr_mark(PyObject* exc, const char* name) {
  PyObject* v = PyObject_GetAttrString(exc, name);
  // A missing attribute or a failed lookup gives empty and clears the error; a value that is not a
  // str also gives empty.
  if (!v) {
    PyErr_Clear();
    return {};
  }
  std::string out = PyUnicode_Check(v) ? str_text_lossy(v) : std::string();
  Py_DECREF(v);
  return out;
}

}  // namespace

std::string mark_of(const Error& error, const char* name) {
  const PyException* e = as_exception(error);
  return e && e->value() ? attr_mark(e->value(), name) : std::string();
}

void set_mark(const Error& error, const char* name, std::string_view text) {
  const PyException* e = as_exception(error);
  if (!e || !e->value()) return;
  PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  // Errors from decoding or setting are cleared, so that a mark never replaces the error it
  // annotates.
  if (!s || PyObject_SetAttrString(e->value(), name, s) < 0) PyErr_Clear();
  Py_XDECREF(s);
}

std::string error_text(const Error& error) {
  const PyException* e = as_exception(error);
  if (!e) return error.display();
  if (!e->value()) return {};
  LockScope scope;
  std::string places;
  Object link = Object::borrow(e->value());
  // Bounded, in case a chain loops back on itself.
  for (int i = 0; i < 1000; ++i) {
    std::string place = attr_mark(link.get(), kPlaceMark);
    Object cause = Object::steal(PyException_GetCause(link.get()));
    // Each link with both a place and a cause adds its place. The first link lacking either is
    // treated as the innermost failure, and only its own text is shown. For example, a chain
    // marked "EvalLog.samples[0]", then "EvalSample.events[2]", then a TypeError gives "TypeError:
    // … at EvalLog.samples[0] → EvalSample.events[2]".
    if (place.empty() || !cause) break;
    places += places.empty() ? place : " → " + place;
    link = std::move(cause);
  }
  std::string text = instance_text(link.get());
  return places.empty() ? text : text + " at " + places;
}

std::string error_report(const Error& error) {
  const PyException* e = as_exception(error);
  if (!e) return error.display();
  if (!e->value()) return {};
  LockScope scope;
  PyObject *saved_type, *saved_value, *saved_tb;
  PyErr_Fetch(&saved_type, &saved_value, &saved_tb);
  std::string out;
  Object module = Object::steal(PyImport_ImportModule("traceback"));
  // format_exception returns the lines of the full display, causes first, each ending in a line
  // break; joining them with "" rebuilds the text.
  Object lines = module ? Object::steal(PyObject_CallMethod(module.get(), "format_exception", "O", e->value()))
                        : Object();
  Object empty = Object::steal(PyUnicode_FromString(""));
  Object joined = (lines && empty) ? Object::steal(PyUnicode_Join(empty.get(), lines.get())) : Object();
  if (joined) {
    out = str_text_lossy(joined.get());
  } else {
    PyErr_Clear();
    // chain_text stands in when the traceback module cannot format the exception.
    out = chain_text(error);
  }
  PyErr_Restore(saved_type, saved_value, saved_tb);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return error_text(error) + "\n\n" + out;
}

std::string exception_repr(const PyException& exception) {
  if (!exception.value()) return {};
  LockScope scope;
  return repr_text(exception.value());
}

std::string exception_type_repr(const PyException& exception) {
  if (!exception.value()) return {};
  LockScope scope;
  return repr_text(reinterpret_cast<PyObject*>(Py_TYPE(exception.value())));
}

std::optional<std::string> exception_traceback(const PyException& exception) {
  if (!exception.value()) return std::nullopt;
  LockScope scope;
  Object tb = Object::steal(PyException_GetTraceback(exception.value()));
  if (!tb) return std::nullopt;
  PyObject *saved_type, *saved_value, *saved_tb;
  PyErr_Fetch(&saved_type, &saved_value, &saved_tb);
  std::optional<std::string> out;
  Object module = Object::steal(PyImport_ImportModule("traceback"));
  // format_tb yields only the stack lines, so the header line is added below.
  Object lines = module ? Object::steal(PyObject_CallMethod(module.get(), "format_tb", "O", tb.get())) : Object();
  Object empty = Object::steal(PyUnicode_FromString(""));
  Object joined = (lines && empty) ? Object::steal(PyUnicode_Join(empty.get(), lines.get())) : Object();
  if (joined) out = "Traceback (most recent call last):\n" + str_text_lossy(joined.get());
  // Clears any error left by failed formatting before the caller's own exception is restored.
  PyErr_Clear();
  PyErr_Restore(saved_type, saved_value, saved_tb);
  return out;
}

bool exception_matches(const PyException& exception, PyObject* type) {
  if (!exception.value() || !type) return false;
  LockScope scope;
  // PyErr_GivenExceptionMatches accepts an instance for its first argument, and a class or a tuple
  // of classes for `type`.
  return PyErr_GivenExceptionMatches(exception.value(), type) != 0;
}

}  // namespace vesk::py
