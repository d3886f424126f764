// Fatal errors: an unrecoverable fault raised inside the interface. `fatal` first runs the
// process-wide hook on the failing thread (it records the message and where it happened),
// then unwinds with FatalError, which the application's guard catches after the runner has
// restored the terminal.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <source_location>
#include <string>

namespace vesk::tuifw {

class FatalError : public std::exception {
 public:
  FatalError(std::optional<std::string> message, std::source_location where)
      : message_(std::move(message)), where_(where) {}
  const std::optional<std::string>& message() const { return message_; }
  const std::source_location& where() const { return where_; }
  const char* what() const noexcept override { return message_ ? message_->c_str() : "fatal error"; }

 private:
  std::optional<std::string> message_;
  std::source_location where_;
};

using FatalHook = std::function<void(const std::optional<std::string>& message, const std::source_location& where)>;

// Replaces the process-wide hook (none at start).
void set_fatal_hook(FatalHook hook);

// Runs the hook, then throws FatalError.
[[noreturn]] void fatal(std::string message, std::source_location where = std::source_location::current());
// The same for a failure that carries no text.
[[noreturn]] void fatal_without_message(std::source_location where = std::source_location::current());

}  // namespace vesk::tuifw
