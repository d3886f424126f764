#include "inspect/log/label.hpp"

#include <gtest/gtest.h>

namespace vesk::inspect::log {
namespace {

TEST(LogLabel, ShortIdsAndRunTypes) {
  EXPECT_EQ(short_id("abcdefgh", 6), "abcdef");
  EXPECT_EQ(short_id("abcdef", 6), "abcdef");
  EXPECT_EQ(short_id("", 6), "");
  EXPECT_EQ(short_id("abcde\xc3\xa9x", 6), "abcde\xc3\xa9x");  // the cut would split "é"
  EXPECT_EQ(short_id("abcdefé", 6), "abcdef");

  using Tags = std::optional<std::vector<std::string>>;
  EXPECT_EQ(run_type(Tags{}).value_or(""), "");
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{}}).value_or(""), "");
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{"x", "type:eval", "type:run"}}).value_or(""), "eval");
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{"type:"}}).value_or(""), "");
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{"Type:a", " type:b", "a type:c"}}).value_or(""), "");
}

}  // namespace
}  // namespace vesk::inspect::log
