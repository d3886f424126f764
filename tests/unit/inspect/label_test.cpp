/*
 * Checks that run_type takes the text after "type:" from the first tag that starts with exactly
 * that prefix, and yields nothing or an empty text when tags are absent, empty or carry no value.
 */
#include "inspect/log/label.hpp"

#include <gtest/gtest.h>

namespace vesk::inspect::log {
namespace {

TEST(LogLabel, RunTypes) {
  using Tags = std::optional<std::vector<std::string>>;
  EXPECT_EQ(run_type(Tags{}).value_or(""), "");
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{}}).value_or(""), "");
  // Two tags match here, and the earlier one wins, so the result is "eval".
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{"x", "type:eval", "type:run"}}).value_or(""), "eval");
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{"type:"}}).value_or(""), "");
  // Matching is case-sensitive and anchored at the start of the tag, so a capital letter, a
  // leading space or a prefix in mid-tag all fail.
  EXPECT_EQ(run_type(Tags{std::vector<std::string>{"Type:a", " type:b", "a type:c"}}).value_or(""), "");
}

}  // namespace
}  // namespace vesk::inspect::log
