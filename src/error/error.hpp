// The single error type of every command, and the result type that carries it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace vesk::py {
// A Python exception as the bridge holds it (type, value, traceback). Defined by the bridge,
// which sits above this library: errors only hold and pass it on.
class PyException;
}  // namespace vesk::py

namespace vesk::error {

// The kind of an I/O error, as far as the system tells kinds apart.
enum class IoKind {
  Other,
  NotFound,
  PermissionDenied,
  AlreadyExists,
  Interrupted,
  InvalidData,
  InvalidInput,
  UnexpectedEof,
  Unsupported,
};

// An I/O error: an operating-system error (errno) or one worded by the system itself.
class IoError {
 public:
  // An operating-system error; its text is "{description} (os error {code})".
  static IoError from_errno(int code);
  static IoError from_error_code(const std::error_code& ec);
  // An error of the given kind whose text is `message`.
  static IoError custom(IoKind kind, std::string message);

  IoKind kind() const { return kind_; }
  // The errno value, or 0 for an error worded by the system.
  int os_code() const { return os_code_; }
  std::string to_string() const;

 private:
  IoKind kind_ = IoKind::Other;
  int os_code_ = 0;
  std::string message_;
};

IoKind kind_from_errno(int code);

class Error {
 public:
  struct Py {
    std::shared_ptr<py::PyException> exception;
  };
  struct Io {
    IoError error;
  };
  struct General {
    std::string message;
  };
  struct Failed {};
  struct Canceled {};
  using Variant = std::variant<Py, Io, General, Failed, Canceled>;

  Error(Py v) : v_(std::move(v)) {}
  Error(Io v) : v_(std::move(v)) {}
  Error(IoError v) : v_(Io{std::move(v)}) {}
  Error(General v) : v_(std::move(v)) {}
  Error(Failed v) : v_(v) {}
  Error(Canceled v) : v_(v) {}

  static Error general(std::string message) { return Error(General{std::move(message)}); }
  static Error failed() { return Error(Failed{}); }
  static Error canceled() { return Error(Canceled{}); }
  static Error io(IoError e) { return Error(Io{std::move(e)}); }
  static Error from_errno(int code) { return io(IoError::from_errno(code)); }
  static Error no_matching_tasks(const std::vector<std::string>& names);
  static Error missing_required_model();

  const Variant& variant() const { return v_; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v_);
  }
  bool is_io_kind(IoKind kind) const {
    auto* io = get<Io>();
    return io && io->error.kind() == kind;
  }

  // The display text. For `Py` this has the interpreter print the exception (once, through
  // the printer the bridge installed) and returns the empty text.
  std::string display() const;

 private:
  Variant v_;
};

// How `Error::display` prints a Python exception. The Python bridge installs its printer when
// it is linked in (before `main`); without one a Python error displays as nothing.
using PyExceptionPrinter = void (*)(const py::PyException&);
void set_py_exception_printer(PyExceptionPrinter printer);

// Success carrying a T, or an Error.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}
  template <class U>
    requires(std::is_constructible_v<Error, U> && !std::is_constructible_v<T, U>)
  Result(U&& e) : v_(std::in_place_index<1>, Error(std::forward<U>(e))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  Error& error() & { return std::get<1>(v_); }
  const Error& error() const& { return std::get<1>(v_); }
  Error&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : e_(std::move(error)) {}
  template <class U>
    requires std::is_constructible_v<Error, U>
  Result(U&& e) : e_(Error(std::forward<U>(e))) {}

  bool ok() const { return !e_.has_value(); }
  explicit operator bool() const { return ok(); }
  void value() const {}
  Error& error() & { return *e_; }
  const Error& error() const& { return *e_; }
  Error&& error() && { return std::move(*e_); }

 private:
  std::optional<Error> e_;
};

using Status = Result<void>;

}  // namespace vesk::error

namespace vesk {
using error::Error;
using error::Result;
}  // namespace vesk

// Evaluates a Result expression; on error returns the error from the enclosing function,
// otherwise yields the value (GNU statement expression).
#define VESK_TRY(...)                                        \
  ({                                                         \
    auto&& vesk_try_result_ = (__VA_ARGS__);                 \
    if (!vesk_try_result_.ok())                              \
      return std::move(vesk_try_result_).error();            \
    std::move(vesk_try_result_).value();                     \
  })
