#include "commands/profile/use_.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vesk::commands::profile::use_ {
namespace {

// The file after `profile use dev`, or none when it is refused. Each accepted result reads
// back with the new profile in force (the function checks that itself).
TEST(WithProfile, ReplacesEveryEntryAndKeepsTheRest) {
  const struct {
    std::string before;
    std::optional<std::string> after;
  } cases[] = {
      {"", "VESK_PROFILE=dev\n"},
      {"A=1\r\nB=2", "A=1\r\nB=2\r\nVESK_PROFILE=dev\r\n"},
      {"export VESK_PROFILE=old\n", "export VESK_PROFILE=dev\n"},
      {" VESK_PROFILE=old # note\nVESK_PROFILE=old\n", " VESK_PROFILE=dev # note\nVESK_PROFILE=dev\n"},
      {"VESK_PROFILE=\n", "VESK_PROFILE=dev\n"},
      // A quoted value stays quoted, also one across lines and one followed by a comment.
      {"VESK_PROFILE='old\nx'\nB=2\n", "VESK_PROFILE='dev'\nB=2\n"},
      {"VESK_PROFILE=\"old\"#c\n", "VESK_PROFILE='dev'#c\n"},
      // Text inside another value's quotes is no entry.
      {"N=\"a\nVESK_PROFILE=old\"\n", "N=\"a\nVESK_PROFILE=old\"\nVESK_PROFILE=dev\n"},
      // A line end after a last line ending in CR would change that line's value.
      {"A=1\r", "VESK_PROFILE=dev\nA=1\r"},
      // A file the parser cannot read is left alone.
      {"A='open\n", std::nullopt},
      {"not an entry\n", std::nullopt},
  };
  for (const auto& c : cases) {
    auto out = with_profile(c.before, "dev", "/p/.env");
    EXPECT_EQ(out ? std::optional<std::string>(*out) : std::nullopt, c.after) << c.before;
  }
  EXPECT_EQ(with_profile("A='open\n", "dev", "/p/.env").error().display(),
            "Cannot update /p/.env: line 1: unterminated single-quoted value");
  EXPECT_EQ(*with_profile("VESK_PROFILE=old # c\n", "", "/p/.env"), "VESK_PROFILE='' # c\n");
}

}  // namespace
}  // namespace vesk::commands::profile::use_
