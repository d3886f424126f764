// The terminal UI framework's in-memory log buffer: a bounded queue of records that the
// logger fills while the review interface owns the terminal and the debug console shows.
// No terminal code here.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <type_traits>
#include <string>

namespace vesk::tuifw {

// Most severe first; the same order as the logging facade's levels.
enum class LogLevel { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

struct LogRecord {
  LogLevel level;
  std::chrono::system_clock::time_point time;  // shown as local time
  std::string message;
};

// What a reader needs to see that the buffer changed: any push or clear changes it, also
// when a full buffer keeps its size.
struct LogMark {
  std::uint64_t pushed = 0;  // records pushed since the buffer was made
  std::size_t size = 0;      // records held
  friend bool operator==(const LogMark&, const LogMark&) = default;
};

class LogBuffer {
 public:
  static constexpr std::size_t kDefaultLimit = 1000;

  // The process-wide buffer.
  static LogBuffer& global();

  explicit LogBuffer(std::size_t limit = kDefaultLimit) : limit_(limit) {}

  // Appends a record, dropping the oldest beyond the limit.
  void push(LogRecord record);

  // Runs f(const std::deque<LogRecord>&) with the buffer's lock held. f must not log.
  template <class F>
  auto with_records(F&& f) const {
    std::lock_guard lock(mutex_);
    return f(records_);
  }

  // The same without waiting: nothing (false for a void f) when another thread holds the lock.
  template <class F>
  auto try_with_records(F&& f) const {
    std::unique_lock lock(mutex_, std::try_to_lock);
    using R = decltype(f(records_));
    if constexpr (std::is_void_v<R>) {
      if (!lock.owns_lock()) return false;
      f(records_);
      return true;
    } else {
      if (!lock.owns_lock()) return std::optional<R>();
      return std::optional<R>(f(records_));
    }
  }

  // The same, f(records, pushed): the records held are the last records.size() of the
  // `pushed` records pushed so far, so the oldest one is number pushed - records.size().
  template <class F>
  bool try_with_numbered_records(F&& f) const {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    f(records_, pushed_);
    return true;
  }

  // The number of records held.
  std::size_t size() const;
  LogMark mark() const;
  // Removes every record.
  void clear();

  std::size_t limit() const { return limit_; }

 private:
  mutable std::mutex mutex_;
  std::deque<LogRecord> records_;
  std::uint64_t pushed_ = 0;
  std::size_t limit_;
};

}  // namespace vesk::tuifw
