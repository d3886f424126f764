// Python exceptions as values: taken from the interpreter, made by the bridge, shown at the end
// of a command.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/error.hpp"
#include "py/object.hpp"

namespace vesk::py {

// One Python exception: the normalised exception instance, which carries its traceback and its
// cause chain. Held by error::Error::Py through a shared pointer, so copies of an error share it.
class PyException {
 public:
  explicit PyException(Object value) : value_(std::move(value)) {}
  PyException(const PyException&) = delete;
  PyException& operator=(const PyException&) = delete;

  // The exception instance (borrowed).
  PyObject* value() const noexcept { return value_.get(); }

  // True the first time only: an exception is printed at most once.
  bool mark_printed() const noexcept { return !printed_.exchange(true); }

 private:
  Object value_;
  mutable std::atomic<bool> printed_{false};
};

// Built-in exception types that the bridge raises itself.
enum class Exc { TypeError, ValueError, OverflowError, SystemError };

// Takes the interpreter's pending exception (lock held) as error::Error::Py; with none pending,
// a SystemError "attempted to fetch exception but none was set".
Error fetch_error();

// A new exception of the given type and message, without traceback.
Error new_error(Exc type, std::string_view message);

// The error `outer` with `cause` set as its __cause__ (both must be Python errors).
Error with_cause(Error outer, const Error& cause);

// The Python exception held by a Py error, or null for any other error.
const PyException* as_exception(const Error& error);

// Prints the exception, its traceback and its cause chain as the interpreter's own error display
// does, shown safely (term::shown_safely), to the interpreter's standard error, taking the lock.
// Prints nothing the second time.
void print_exception(const PyException& exception);

// "{qualified type name}: {str(exception)}", or "{name}: <exception str() failed>".
// Takes the lock. A Python program ending with exit code 0 reads "SystemExit: 0".
std::string exception_text(const PyException& exception);

// The texts of the exception and of each __cause__ below it, outermost first. Takes the lock.
std::vector<std::string> exception_chain(const PyException& exception);

// The reason of an error, on one line: exception_text() of a Py error, except for a failed
// conversion (a chain of field errors), which reads as its innermost failure followed by " at "
// and the places marked on the way out, outermost first and joined by " → ":
//   TypeError: 'int' object cannot be cast as 'str' at EvalLog.samples[0] (sample id 1, epoch 1)
//   → EvalSample.events[2] → BaseEvent.span_id = 7
// The display text of any other error. Takes the lock for a Python error.
std::string error_text(const Error& error);

// The error as text, for showing where the terminal is not the place (the review interface): a
// Python error as its error_text(), a blank line, then the interpreter's own layout of its
// display (each traceback, each "{type}: {message}" line, causes first), without trailing line
// end and without printing anything; any other error's display text. Takes the lock for a Python
// error. When the interpreter cannot format the exception, its chain of "{type}: {message}"
// texts stands in for the display.
std::string error_report(const Error& error);

// A text kept on a Python error's exception out of band (its message and chain stay as they
// are), under the attribute `name`; empty when there is none or the error is not a Python one.
// Failures to read or set are swallowed. Lock held.
std::string mark_of(const Error& error, const char* name);
void set_mark(const Error& error, const char* name, std::string_view text);

// The marks of conversion errors: a field error's place ("EvalLog.samples[0]"), and what the
// error of an item has collected for the field that holds it ("[0] (sample id 1, epoch 1)").
inline constexpr const char* kPlaceMark = "_vesk_place";
inline constexpr const char* kItemMark = "_vesk_item";

// The interpreter's repr() of the exception and of its type ("ValueError('x')", "<class
// 'ValueError'>"), and its formatted traceback ("Traceback (most recent call last):\n  File ...")
// or none when it has no traceback. Each takes the lock.
std::string exception_repr(const PyException& exception);
std::string exception_type_repr(const PyException& exception);
std::optional<std::string> exception_traceback(const PyException& exception);

// Whether the exception is an instance of `type` (a class, or a tuple of classes). Takes the lock.
bool exception_matches(const PyException& exception, PyObject* type);

}  // namespace vesk::py
