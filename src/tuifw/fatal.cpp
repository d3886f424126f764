/*
 * Keeps one process-wide hook behind a mutex; both fatal entry points go through raise, which runs
 * the hook, when set and non-empty, then throws FatalError.
 */
#include "tuifw/fatal.hpp"

#include <memory>
#include <mutex>

namespace vesk::tuifw {

namespace {
std::mutex& hook_mutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<FatalHook>& hook_slot() {
  static std::shared_ptr<FatalHook> hook;
  return hook;
}

[[noreturn]] void raise(std::optional<std::string> message, std::source_location where) {
  std::shared_ptr<FatalHook> hook;
  {
    std::lock_guard lock(hook_mutex());
    // Copied under the lock and run outside it: a hook that calls set_fatal_hook does not
    // deadlock, and a replacement cannot free the running hook.
    hook = hook_slot();
  }
  if (hook && *hook) (*hook)(message, where);
  throw FatalError(std::move(message), where);
}
}  // namespace

void set_fatal_hook(FatalHook hook) {
  std::lock_guard lock(hook_mutex());
  hook_slot() = std::make_shared<FatalHook>(std::move(hook));
}

void fatal(std::string message, std::source_location where) { raise(std::move(message), where); }

void fatal_without_message(std::source_location where) { raise(std::nullopt, where); }

}  // namespace vesk::tuifw
