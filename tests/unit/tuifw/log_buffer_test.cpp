/*
 * Checks LogBuffer, a size-limited record store that drops its oldest entries. with_records runs a
 * callback on the records under a lock and returns its result. try_with_records gives nullopt
 * instead of waiting when another holder has the lock.
 */
#include "tuifw/log_buffer.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vesk::tuifw {
namespace {

// Builds an Info record stamped now; only the message matters to these tests.
LogRecord rec(std::string m) { return {LogLevel::Info, std::chrono::system_clock::now(), std::move(m)}; }

TEST(LogBuffer, KeepsTheNewestWithinTheLimitAndClears) {
  LogBuffer b(3);
  // With a limit of 3, pushing "0" to "4" keeps "2", "3" and "4", so the front is "2".
  for (int i = 0; i < 5; ++i) b.push(rec(std::to_string(i)));
  EXPECT_EQ(b.size(), 3u);
  auto first = b.with_records([](const std::deque<LogRecord>& r) { return r.front().message; });
  EXPECT_EQ(first, "2");
  b.clear();
  EXPECT_EQ(b.size(), 0u);
}

TEST(LogBuffer, TryWithRecordsDoesNotWaitForAnotherHolder) {
  LogBuffer b;
  b.push(rec("x"));
  EXPECT_EQ(b.try_with_records([](const std::deque<LogRecord>& r) { return r.size(); }), std::optional<std::size_t>(1));
  // The other thread must run and be joined while this callback still holds the lock.
  b.with_records([&](const std::deque<LogRecord>&) {
    // Another thread finds the lock taken.
    std::optional<std::size_t> seen = 7;
    // A blocking lookup here would never return, because the holder waits on this join.
    std::thread([&] { seen = b.try_with_records([](const std::deque<LogRecord>& r) { return r.size(); }); }).join();
    EXPECT_EQ(seen, std::nullopt);
    return 0;
  });
}

}  // namespace
}  // namespace vesk::tuifw
