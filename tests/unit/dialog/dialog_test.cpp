/*
 * Tests handle_dialog_result, which writes a dialog's closing line to a stream and turns the
 * Result into a Status. The closing helper captures the written text with open_memstream. It
 * forces colours and Unicode only for the duration of the call, then resets both to detection.
 */
#include "dialog/dialog.hpp"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "term/style.hpp"

namespace vesk::dialog {
namespace {

// Runs handle_dialog_result into a memory stream; returns the written text.
std::string closing(Result<DialogResult> in, error::Status& out, bool color = false) {
  // open_memstream allocates buf; buf and len are valid only after fclose, and the buffer must
  // then be freed.
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* f = ::open_memstream(&buf, &len);
  term::force_colors(color);
  term::force_unicode(true);
  out = handle_dialog_result(std::move(in), f);
  term::force_colors(std::nullopt);
  term::force_unicode(std::nullopt);
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

// Kind names which Status a case should end in.
enum class Kind { Ok, General, Io, Failed, Canceled };

// Success prints "Done" or the result's text. General and I/O errors add a blank line, an
// Interrupted I/O error prints nothing and ends as Failed, Failed prints "Error" alone, and
// Canceled prints "Canceled". The error message itself is not written here.
TEST(HandleDialogResult, ClosingLinesAndResults) {
  const struct {
    Result<DialogResult> in;
    std::string line;
    Kind out;
  } cases[] = {
      {DialogResult{}, "└  Done\n", Kind::Ok},
      {DialogResult{"3 logs deleted"}, "└  3 logs deleted\n", Kind::Ok},
      {Error::general("boom"), "└  Error\n\n", Kind::General},
      {Error::general(""), "└  Error\n\n", Kind::General},
      {Error::from_errno(ENOENT), "└  Error\n\n", Kind::Io},
      {Error::io(error::IoError::custom(error::IoKind::Interrupted, "interrupted")), "", Kind::Failed},
      {Error::failed(), "└  Error\n", Kind::Failed},
      {Error::canceled(), "└  Canceled\n", Kind::Canceled},
  };
  for (const auto& c : cases) {
    error::Status out;
    // The copy is needed because cases is const and closing takes its Result by value.
    Result<DialogResult> in = c.in;
    EXPECT_EQ(closing(std::move(in), out), c.line);
    switch (c.out) {
      case Kind::Ok: EXPECT_TRUE(out.ok()); break;
      case Kind::General: EXPECT_TRUE(!out.ok() && out.error().is<Error::General>()); break;
      case Kind::Io: EXPECT_TRUE(!out.ok() && out.error().is_io_kind(error::IoKind::NotFound)); break;
      case Kind::Failed: EXPECT_TRUE(!out.ok() && out.error().is<Error::Failed>()); break;
      case Kind::Canceled: EXPECT_TRUE(!out.ok() && out.error().is<Error::Canceled>()); break;
    }
  }
}

TEST(HandleDialogResult, Colours) {
  error::Status out;
  EXPECT_EQ(closing(DialogResult{}, out, true), "\x1b[90m└\x1b[39m  \x1b[92mDone\x1b[39m\n");
  EXPECT_EQ(closing(Error::canceled(), out, true), "\x1b[90m└\x1b[39m  \x1b[31mCanceled\x1b[39m\n");
}

// Writes to /dev/full fail, and the returned Status becomes an Io error in place of the general
// one.
TEST(HandleDialogResult, WriteFailureBecomesIoError) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP();
  auto out = handle_dialog_result(Error::general("lost"), full);
  std::fclose(full);
  ASSERT_FALSE(out.ok());
  EXPECT_TRUE(out.error().is<Error::Io>());
}

}  // namespace
}  // namespace vesk::dialog
