/*
 * Checks the display text of each Error kind, the no_matching_tasks message, and how VESK_TRY
 * propagates a failure out of a function returning Result.
 */
#include "error/error.hpp"

#include <cerrno>

#include <gtest/gtest.h>

namespace vesk::error {
namespace {

TEST(Error, DisplayTexts) {
  EXPECT_EQ(Error::general("boom").display(), "boom");
  // Failed and canceled errors carry no text of their own.
  EXPECT_EQ(Error::failed().display(), "");
  EXPECT_EQ(Error::canceled().display(), "");
  EXPECT_EQ(Error::from_errno(ENOENT).display(), "No such file or directory (os error 2)");
  EXPECT_EQ(Error::io(IoError::custom(IoKind::Interrupted, "interrupted")).display(), "interrupted");
  EXPECT_TRUE(Error::from_errno(ENOENT).is_io_kind(IoKind::NotFound));
}

TEST(Error, NoMatchingTasks) {
  EXPECT_EQ(Error::no_matching_tasks({"a", "b"}).display(),
            "Cannot find tasks matching 'a b'\n\nTry 'vesk task list' for a list of available tasks.");
  EXPECT_EQ(Error::no_matching_tasks({}).display(),
            "Cannot find tasks matching ''\n\nTry 'vesk task list' for a list of available tasks.");
}

Result<int> half(int x) {
  if (x % 2) return Error::general("odd");
  return x / 2;
}

// VESK_TRY returns early with the error. quarter(8) gives 4 and then 2, while quarter(6) gets 3
// and then fails on half(3) with "odd".
Result<int> quarter(int x) {
  int h = VESK_TRY(half(x));
  return VESK_TRY(half(h));
}

TEST(Result, TryPropagates) {
  EXPECT_EQ(*quarter(8), 2);
  auto r = quarter(6);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().display(), "odd");
}

}  // namespace
}  // namespace vesk::error
