/*
 * Checks make_log_table, which turns log rows into a bordered table with a list-number column, a
 * shortened ID, task, header cells and a modified time relative to a given now. A row without a
 * header shows "?" in the header-derived columns, while a missing time or an empty dataset leaves
 * the cell blank. The tests also check the cell colours and that render fits a narrow width by
 * cutting cells with an ellipsis.
 */
#include "commands/log/common/table.hpp"

#include <gtest/gtest.h>

#include "tuifw/measure.hpp"
#include "test_support.hpp"

namespace vesk::commands::log::common {
namespace {

using test_support::lines_of;
using test_support::plain;

// A fixed now keeps the Modified column predictable; row() sets mtime 3,600,000 ms earlier, which
// renders as "an hour ago".
const auto kNow = rfc3339::Timestamp::from_millis(1'700'000'000'000);

LogTableRow row(std::string id, std::string status) {
  return {std::move(id), "arith", py::EpochMillis(rfc3339::Timestamp::from_millis(1'700'000'000'000 - 3'600'000)),
          LogHeaderCells{"eval", std::move(status), "mockllm/model", "ds"}};
}

TEST(LogTable, LayoutNumbersAndCells) {
  // Even at width 200, IDs are cut to six characters with no ellipsis ("Xy12abcd" becomes
  // "Xy12ab"). Rows are numbered from 1 in the given order.
  auto failed = LogTableRow{"unreadable", "broken", std::nullopt, std::nullopt};
  auto no_time = row("Zq1", "started");
  no_time.mtime.reset();
  no_time.header->dataset = "";
  auto t = make_log_table({row("Xy12abcd", "success"), failed, no_time}, kNow);
  EXPECT_EQ(plain(t.render(200)),
            "╭───┬────────┬────────┬──────┬─────────┬───────────────┬─────────┬─────────────╮\n"
            "│ # │ Id     │ Task   │ Type │ Status  │ Model         │ Dataset │ Modified    │\n"
            "├───┼────────┼────────┼──────┼─────────┼───────────────┼─────────┼─────────────┤\n"
            "│ 1 │ Xy12ab │ arith  │ eval │ success │ mockllm/model │ ds      │ an hour ago │\n"
            "│ 2 │ unread │ broken │ ?    │ ?       │ ?             │ ?       │ ?           │\n"
            "│ 3 │ Zq1    │ arith  │ eval │ started │ mockllm/model │         │             │\n"
            "╰───┴────────┴────────┴──────┴─────────┴───────────────┴─────────┴─────────────╯");
}

TEST(LogTable, Colours) {
  auto t = make_log_table({row("a", "success"), row("b", "error"), row("c", "cancelled"),
                           LogTableRow{"d", "t", std::nullopt, std::nullopt}},
                          kNow);
  // lines[0] is the top border, lines[1] the header and lines[2] the separator, so data rows start
  // at lines[3].
  auto lines = lines_of(t.render(200));
  const std::string dim = "\x1b[2m", cyan = "\x1b[96m", yellow = "\x1b[93m", red = "\x1b[31m";
  EXPECT_NE(lines[1].find(dim + "#"), std::string::npos);
  EXPECT_EQ(lines[1].find(cyan), std::string::npos);  // the header row is dim only
  EXPECT_NE(lines[3].find(cyan + "1"), std::string::npos);
  EXPECT_NE(lines[3].find(dim + "a"), std::string::npos);
  EXPECT_NE(lines[3].find(yellow + "arith"), std::string::npos);
  EXPECT_NE(lines[3].find("│ success "), std::string::npos);  // no colour
  EXPECT_NE(lines[4].find(red + "error"), std::string::npos);
  EXPECT_NE(lines[5].find(dim + "cancelled"), std::string::npos);
  // An unreadable header: Type and Modified "?" dim, Status "?" plain.
  EXPECT_NE(lines[6].find("│ " + dim + "?"), std::string::npos);
  EXPECT_NE(lines[6].find("│ ?       │"), std::string::npos);
}

TEST(LogTable, FitsTheWidthWithEllipsis) {
  auto r = row("Xy12abcd", "success");
  r.task = "a-rather-long-task-name-that-does-not-fit";
  auto t = make_log_table({r}, kNow);
  auto text = t.render(60);
  // Every line, borders included, is padded or cut to exactly 60 display columns once styles are
  // stripped.
  for (const auto& line : lines_of(text)) EXPECT_EQ(tuifw::display_width(plain(line)), 60u) << plain(line);
  EXPECT_NE(plain(text).find("…"), std::string::npos);
}

}  // namespace
}  // namespace vesk::commands::log::common
