/*
 * Checks how log spec text becomes one of four variants (Index, Range, RangeFrom or Id) and how a
 * list of specs picks entries from a listing of log IDs. LogSpec::from_str does the parsing,
 * select_positions turns specs into zero-based positions within the listing, and
 * LogSelect::select_logs returns the chosen records with their one-based list number. The
 * selection tests build specs through from_str, so they rely on the parsing rules checked first.
 * Digits are taken as list numbers, never as ID prefixes.
 */
#include "commands/log/common/spec.hpp"

#include "commands/log/common/select.hpp"

#include <gtest/gtest.h>

namespace vesk::commands::log::common {
namespace {

// Falls back to a placeholder text for any other error kind, so a wrong error kind shows up as a
// failed comparison.
std::string message(const Error& e) {
  auto* g = e.get<Error::General>();
  return g ? g->message : "<not a general error>";
}

TEST(LogSpec, Parsing) {
  using S = LogSpec;
  struct Case {
    std::string text;
    LogSpec spec;
  };
  // Digits with an optional leading plus and any number of leading zeros are an Index, up to
  // UINT64_MAX. One more than that falls back to an Id. Ranges are reordered, so "5:3" gives 3 to
  // 5. A missing start becomes 1 and a missing end gives RangeFrom. A minus sign, a lone plus, the
  // empty text and a leading space all make an Id.
  const std::vector<Case> cases = {
      {"3", S{S::Index{3}}},
      {"+3", S{S::Index{3}}},
      {"0", S{S::Index{0}}},
      {"0001", S{S::Index{1}}},
      {"000000000000000000000000000001", S{S::Index{1}}},
      {"18446744073709551615", S{S::Index{UINT64_MAX}}},
      {"18446744073709551616", S{S::Id{"18446744073709551616"}}},
      {"3:5", S{S::Range{3, 5}}},
      {"5:3", S{S::Range{3, 5}}},
      {"4:4", S{S::Range{4, 4}}},
      {":4", S{S::Range{1, 4}}},
      {"4:", S{S::RangeFrom{4}}},
      {":", S{S::RangeFrom{1}}},
      {"+2:+3", S{S::Range{2, 3}}},
      {"-5", S{S::Id{"-5"}}},
      {"+", S{S::Id{"+"}}},
      {"ab12", S{S::Id{"ab12"}}},
      {"", S{S::Id{""}}},
      {" 3", S{S::Id{" 3"}}},
  };
  for (const auto& c : cases) {
    auto parsed = LogSpec::from_str(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(*parsed, c.spec) << c.text;
  }
}

TEST(LogSpec, BadRangeEndsNameTheStartFirst) {
  // The text is split at the first colon only, so "3:4:5" has the end "4:5". When both ends are
  // bad, the start is named, as with "a:b". Nothing is trimmed, so "1: 2" names " 2" with its
  // space.
  for (auto [text, named] : std::vector<std::pair<std::string, std::string>>{
           {"3:4:5", "4:5"}, {"a:5", "a"}, {"a:b", "a"}, {"1:x", "x"}, {"-1:2", "-1"}, {"1: 2", " 2"}}) {
    auto parsed = LogSpec::from_str(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(message(parsed.error()), "Invalid range value '" + named + "' - expected a number");
  }
}

// Dereferences from_str without checking, so it is only fit for texts that parse, such as every
// case in the Parsing test.
std::vector<LogSpec> specs(std::initializer_list<std::string> texts) {
  std::vector<LogSpec> out;
  for (const auto& t : texts) out.push_back(*LogSpec::from_str(t));
  return out;
}

// Five IDs, with "123x" starting with digits. List numbers are one-based and positions zero-based,
// so spec "5" gives position 4.
const std::vector<std::string_view> kFive = {"zz9", "abc1", "abc2", "123x", "q"};

TEST(LogSelect, SelectsByNumbersRangesAndPrefixesInListOrder) {
  struct Case {
    std::vector<LogSpec> specs;
    std::vector<std::size_t> positions;
  };
  // No specs selects everything. An open range starting past the end, or at 0, selects nothing
  // rather than failing. "5:3" covers numbers 3 to 5, which are positions 2, 3 and 4. Results come
  // in listing order with duplicates removed: "1" and the prefix "zz" both hit position 0, which
  // appears once.
  const std::vector<Case> cases = {
      {{}, {0, 1, 2, 3, 4}},
      {specs({"5"}), {4}},
      {specs({"2:"}), {1, 2, 3, 4}},
      {specs({":2"}), {0, 1}},
      {specs({"6:"}), {}},
      {specs({"0:"}), {}},
      {specs({"5:3"}), {2, 3, 4}},
      {specs({"5", "2", "3:4"}), {1, 2, 3, 4}},
      {specs({"2", "2"}), {1}},
      {specs({"1", "zz"}), {0}},
      {specs({"abc2"}), {2}},
      {specs({"nomatch"}), {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto got = select_positions(kFive, cases[i].specs);
    ASSERT_TRUE(got.ok()) << i << ": " << message(got.error());
    EXPECT_EQ(*got, cases[i].positions) << i;
  }
  // Digits always mean a list number, even when a log ID starts with them.
  auto digits = select_positions(kFive, specs({"123"}));
  // "123" is Index 123, which is beyond the five entries, even though "123x" starts with it.
  ASSERT_FALSE(digits.ok());
  EXPECT_EQ(message(digits.error()), "log index does not exist");
}

TEST(LogSelect, Errors) {
  struct Case {
    std::vector<LogSpec> specs;
    std::string message;
  };
  // A single bad spec fails the whole list. A closed range fails when either end is out of bounds,
  // including an end of UINT64_MAX, unlike the open "6:". A prefix that matches several IDs names
  // them all in listing order, and the empty prefix matches all five.
  const std::vector<Case> cases = {
      {specs({"6"}), "log index does not exist"},
      {specs({"0"}), "log index does not exist"},
      {specs({"1", "0"}), "log index does not exist"},
      {specs({"4:6"}), "log range does not exist"},
      {specs({"0:2"}), "log range does not exist"},
      {specs({"1:18446744073709551615"}), "log range does not exist"},
      {specs({"abc"}), "Log spec 'abc' matches more than one log: abc1, abc2\n\nUse the full log ID instead."},
      {specs({""}),
       "Log spec '' matches more than one log: zz9, abc1, abc2, 123x, q\n\nUse the full log ID instead."},
  };
  for (const auto& c : cases) {
    auto got = select_positions(kFive, c.specs);
    ASSERT_FALSE(got.ok()) << c.message;
    EXPECT_EQ(message(got.error()), c.message);
  }
}

TEST(LogSelect, EmptyPrefixAndEmptyListing) {
  // The empty prefix is accepted when the listing holds exactly one ID.
  auto one = select_positions({"only"}, specs({""}));
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(*one, std::vector<std::size_t>{0});
  auto none = select_positions({}, {});
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  // Case matters and only the start of the ID counts.
  auto cased = select_positions(kFive, specs({"ABC1", "bc1"}));
  ASSERT_TRUE(cased.ok());
  EXPECT_TRUE(cased->empty());
}

// "A1" matches the third entry and "2" the second, yet the result follows listing order. So B1
// comes first with index 2 and A1 second with index 3, and each keeps its name, task, log_id and
// mtime, including a missing mtime.
TEST(LogSelect, SelectedLogsCarryTheListedFieldsAndTheirNumber) {
  using inspect::log::EvalLogInfo;
  const py::EpochMillis t(rfc3339::Timestamp::from_millis(1000));
  std::vector<EvalLogInfo> listing = {{"file:///l/c_C1.eval", t, "tc", "C1"},
                                      {"file:///l/b_B1.eval", std::nullopt, "tb", "B1"},
                                      {"file:///l/a_A1.eval", t, "ta", "A1"}};
  auto got = LogSelect::select_logs(listing, specs({"A1", "2"}));
  ASSERT_TRUE(got.ok());
  ASSERT_EQ(got->size(), 2u);
  const auto& b = (*got)[0];
  EXPECT_EQ((std::tuple{b.name, b.task, b.log_id, b.mtime, b.index}),
            (std::tuple{std::string("file:///l/b_B1.eval"), std::string("tb"), std::string("B1"),
                        std::optional<py::EpochMillis>{}, std::size_t{2}}));
  EXPECT_EQ((*got)[1].index, 3u);
  EXPECT_EQ((*got)[1].mtime, t);
  // "4" exceeds the three listed logs.
  EXPECT_FALSE(LogSelect::select_logs(listing, specs({"4"})).ok());
}

}  // namespace
}  // namespace vesk::commands::log::common
