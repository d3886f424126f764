// Calling into Python: building argument values, importing, and calling companion functions.
// Every function here needs the interpreter lock held by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/error.hpp"
#include "py/object.hpp"

namespace vesk::py {

// ---- argument values (new references) ---------------------------------------------------------

// A Python str of the text; bytes that are not UTF-8 are kept as surrogate escapes, as the
// interpreter does for file names.
Result<Object> str(std::string_view text);
Object boolean(bool value);
Result<Object> integer(std::int64_t value);
Result<Object> unsigned_integer(std::size_t value);
Object none();
// A str, or None when absent.
Result<Object> opt_str(const std::optional<std::string>& text);
// An int, or None when absent.
Result<Object> opt_integer(std::optional<std::int64_t> value);
Result<Object> opt_unsigned_integer(std::optional<std::size_t> value);
// A new list of str, in order.
Result<Object> str_list(const std::vector<std::string>& texts);

// One positional argument by the type of its value: a text is a str, an optional text a str or
// None, texts a list of str, a flag a bool, a count an int, an optional count an int or None.
inline Result<Object> argument(const std::string& text) { return str(text); }
inline Result<Object> argument(const std::optional<std::string>& text) { return opt_str(text); }
inline Result<Object> argument(const std::vector<std::string>& texts) { return str_list(texts); }
inline Result<Object> argument(bool flag) { return boolean(flag); }
inline Result<Object> argument(std::size_t count) { return unsigned_integer(count); }
inline Result<Object> argument(std::optional<std::size_t> count) { return opt_unsigned_integer(count); }

// The positional arguments of a call, in order. Every value is converted; the first failure
// is the answer.
template <class... T>
Result<std::vector<Object>> arguments(const T&... values) {
  std::vector<Object> out;
  out.reserve(sizeof...(T));
  std::optional<Error> failed;
  auto add = [&](Result<Object> r) {
    if (failed) return;
    if (r.ok()) out.push_back(std::move(r).value());
    else failed = std::move(r).error();
  };
  (add(argument(values)), ...);
  if (failed) return std::move(*failed);
  return out;
}

// ---- calls ------------------------------------------------------------------------------------

// Imports a module by its dotted name (through the interpreter's module cache).
Result<Object> import(std::string_view module);

// Calls `callable` with positional arguments only. While the call runs, Ctrl-C raises
// KeyboardInterrupt inside Python instead of ending the process (see InterruptScope), unless
// the process keeps it (see InterruptsKeptByProcess).
Result<Object> call(PyObject* callable, std::vector<Object> args);

// Imports `module`, gets its attribute `function` and calls it with `args` (positional only).
Result<Object> call_function(std::string_view module, std::string_view function, std::vector<Object> args);

// The companion calls whose result is read whole, in their three argument forms:
// a text and a flag; one text; one list of texts.
Result<Object> py_call(std::string_view module, std::string_view function, std::string_view text, bool flag);
Result<Object> py_call(std::string_view module, std::string_view function, std::string_view text);
Result<Object> py_call(std::string_view module, std::string_view function, const std::vector<std::string>& texts);

// While it lives on the main thread, SIGINT makes Python raise KeyboardInterrupt at its next
// check (the framework can then finish its log) instead of the process's own disposition; the
// previous Python-level and process-level handlers are restored when it ends. Does nothing on
// other threads or when nested. Lock held.
class InterruptScope {
 public:
  InterruptScope();
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

 private:
  bool active_ = false;
  Object previous_handler_;
  void* previous_action_ = nullptr;  // struct sigaction*
};

// While one lives (on any thread), calls leave SIGINT to the process's own disposition instead
// of routing it into Python: for a program that ends at once on Ctrl-C, where a
// KeyboardInterrupt would be taken for a failure of the call. Needs no lock.
class InterruptsKeptByProcess {
 public:
  InterruptsKeptByProcess();
  ~InterruptsKeptByProcess();
  InterruptsKeptByProcess(const InterruptsKeptByProcess&) = delete;
  InterruptsKeptByProcess& operator=(const InterruptsKeptByProcess&) = delete;
};

}  // namespace vesk::py
