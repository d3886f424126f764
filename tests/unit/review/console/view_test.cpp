/*
 * Tests of how a log record becomes one console line and how the console view shows those lines.
 * record_line writes "HH:MM:SS.mmm LEVEL message" as spans: the time is dim, the level word is
 * padded to five and coloured by level, and the message is plain. passes, given a filter already
 * put through lower, decides case-insensitively from the message alone. The view tests use
 * ConsoleApp to check several behaviours: the waiting placeholder, a horizontal axis that only
 * appears for wide lines, following the newest record, a bounded buffer, and records that arrive
 * from another thread through the logger.
 */
#include "review/screens/console/view.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "logger/logger.hpp"
#include "review/console/console_fixture.hpp"

namespace vesk::review::screens::console::view {
namespace {

using test::ConsoleApp;
using test::record;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::ColorStyle;
using tuifw::ColorType;
using tuifw::Effect;
using tuifw::Key;
using tuifw::LogLevel;
using tuifw::Style;

// Span 0 is the dim time, span 2 the level word in its level's colour, and span 3 the unstyled
// message; Debug and Trace share dark yellow.
TEST(ConsoleLine, LevelWordInItsColourPaddedToFive) {
  struct Case {
    LogLevel level;
    const char* text;
    Color colour;
  };
  const Case cases[] = {
      {LogLevel::Error, "09:05:03.042 ERROR boom", Color::light(BaseColor::Red)},
      {LogLevel::Warn, "09:05:03.042 WARN  boom", Color::dark(BaseColor::Red)},
      {LogLevel::Info, "09:05:03.042 INFO  boom", Color::dark(BaseColor::Cyan)},
      {LogLevel::Debug, "09:05:03.042 DEBUG boom", Color::dark(BaseColor::Yellow)},
      {LogLevel::Trace, "09:05:03.042 TRACE boom", Color::dark(BaseColor::Yellow)},
  };
  for (const auto& c : cases) {
    const auto line = record_line(record(c.level, "boom"));
    EXPECT_EQ(line.source(), c.text);
    ASSERT_EQ(line.spans().size(), 4u);
    EXPECT_EQ(line.spans()[0].style, Style(Effect::Dim));
    EXPECT_EQ(line.spans()[2].style, Style(ColorStyle::front_only(ColorType::of(c.colour))));
    EXPECT_EQ(line.spans()[3].style, Style::none());
  }
  // Milliseconds keep three digits.
  EXPECT_EQ(record_line(record(LogLevel::Info, "x", -42)).source(), "09:05:03.000 INFO  x");
}

// A newline or a tab each become one blank, so "\r\n" gives two ("c  d"). The width counts
// columns: the prefix "09:05:03.042 INFO  " is 19, and "表" and "😀" are two columns each, giving 4.
TEST(ConsoleLine, AnyMessageIsOneLineMeasuredInColumns) {
  const auto line = record_line(record(LogLevel::Info, "a\nb\tc\r\nd"));
  EXPECT_EQ(line.source(), "09:05:03.042 INFO  a b c  d");
  EXPECT_EQ(record_line(record(LogLevel::Info, "表😀")).width(), 19u + 4u);
  EXPECT_EQ(record_line(record(LogLevel::Info, std::string(100'000, 'x'))).width(), 19u + 100'000u);

  ConsoleApp c;
  c.info("first\nsecond\nthird");
  // A colour escape around "red" leaves only the letters in the row.
  c.info("\x1b[31mred\x1b[0m");
  c.h.render();
  EXPECT_EQ(c.rows(), (std::vector<std::string>{"09:05:03.042 INFO  first second third",
                                                "09:05:03.042 INFO  red"}));  // escape sequences take no columns and are not drawn
}

// passes is handed the lowered filter; an empty filter lets every message through, and text that
// appears only in the time or level word does not match.
TEST(ConsoleFilter, CaseInsensitiveOnTheMessage) {
  struct Case {
    const char* message;
    const char* filter;
    bool passes;
  };
  const Case cases[] = {
      {"anything", "", true},
      {"a Warning here", "WARN", true},
      {"disk is full", "WARN", false},  // the level word is not searched
      {"Toggle draw: 3", "toggle", true},
      {"toggle draw: 3", "TOGGLE", true},
      {"ÄRGER im Büro", "ärger im BÜRO", true},
      {"İstanbul", "i\u0307st", true},  // full mapping: İ becomes i and a combining dot
      {"ΟΔΥΣΣΕΥΣ", "οδυσσ", true},
      {"09:05 nothing", "09:05:03", false},  // nor is the time
  };
  for (const auto& c : cases)
    EXPECT_EQ(passes(c.message, lower(c.filter)), c.passes) << c.message << " / " << c.filter;
  EXPECT_EQ(lower("İ"), "i\u0307");
}

// The placeholder sits on the first list row, under the title bar, in italic dim. The WARN word at
// column 13 is dark red, and filtering on "WARN" hides the record, since its message lacks the
// word.
TEST(ConsoleView, WaitingForEventsUntilARecordPasses) {
  ConsoleApp c;
  EXPECT_EQ(c.rows(), std::vector<std::string>{"Waiting for events…"});
  const auto& style = c.h.style_at({0, 1});
  EXPECT_TRUE(style.effects.has(Effect::Italic));
  EXPECT_TRUE(style.effects.has(Effect::Dim));

  c.log(LogLevel::Warn, "disk is full");
  c.h.render();
  EXPECT_EQ(c.rows(), std::vector<std::string>{"09:05:03.042 WARN  disk is full"});
  EXPECT_EQ(c.h.style_at({13, 1}).front, Color::dark(BaseColor::Red));

  c.screen().set_filter("WARN");
  c.h.render();
  EXPECT_EQ(c.rows(), std::vector<std::string>{"Waiting for events…"});
}

// A short line leaves both axes off, so Right and End do nothing. The 109-column line (19 + 90)
// turns the horizontal axis on. The bar takes the list's last row, leaving a 60 x 7 viewport whose
// first row shows the prefix and 41 a's. Right moves by a viewport width but stops at the end:
// min(60, 109 - 60) = 49. From column 49 the row shows a's 49..78 and b's 79..108, thirty of each.
TEST(ConsoleView, AWideLineTurnsTheHorizontalAxisOn) {
  ConsoleApp c({60, 10});  // the list: 60 x 8
  c.info("short");
  c.h.render();
  EXPECT_EQ(c.view().core().enabled(), (tui::view::scroll::core::XY{false, false}));
  c.h.key(Key::Right);
  c.h.key(Key::End);
  EXPECT_EQ(c.view().core().offset(), (Vec2{0, 0}));

  c.info(std::string(60, 'a') + std::string(30, 'b'));  // 109 columns
  c.h.render();
  EXPECT_EQ(c.view().core().enabled(), (tui::view::scroll::core::XY{true, false}));
  EXPECT_EQ(c.view().core().viewport_size(), (Vec2{60, 7}));
  EXPECT_EQ(c.h.row(2), "09:05:03.042 INFO  " + std::string(41, 'a'));
  EXPECT_NE(c.h.row(8).find("🮑"), std::string::npos);  // the horizontal bar on the list's last row
  c.h.key(Key::Right);
  EXPECT_EQ(c.view().core().offset().x, 49u);  // one viewport width, at most the end
  EXPECT_EQ(c.h.row(2), std::string(30, 'a') + std::string(30, 'b'));
  c.h.key(Key::Left);
  EXPECT_EQ(c.view().core().offset().x, 0u);
}

// Thirty records overflow the eight list rows, so the last row is the newest. Two Ups scroll back
// to record 28, and a render with nothing new keeps that place. A new record brings the view back
// to the newest line.
TEST(ConsoleView, FollowsTheNewestLinesUntilTheUserScrolls) {
  ConsoleApp c({40, 10});
  for (int i = 1; i <= 30; ++i) c.info("record " + std::to_string(i));
  c.h.render();
  auto last_row = [&] { return c.rows().back().substr(0, 28); };
  EXPECT_EQ(last_row(), "09:05:03.042 INFO  record 30");
  c.h.key(Key::Up);
  c.h.key(Key::Up);
  EXPECT_EQ(last_row(), "09:05:03.042 INFO  record 28");
  c.h.render();  // nothing new: the place is kept
  EXPECT_EQ(last_row(), "09:05:03.042 INFO  record 28");
  c.info("record 31");
  c.h.render();
  EXPECT_EQ(last_row(), "09:05:03.042 INFO  record 31");
}

// With a limit of 3, five pushes keep r3..r5; r6 then pushes out r3 so the list shows r4..r6.
TEST(ConsoleView, AFullBufferStillShowsEachNewRecord) {
  ConsoleApp c({40, 10}, 3);
  for (int i = 1; i <= 5; ++i) c.info("r" + std::to_string(i));
  c.h.render();
  EXPECT_EQ(c.view().line_texts().front(), "09:05:03.042 INFO  r3");
  c.info("r6");  // replaces the oldest: the count stays 3
  c.h.render();
  EXPECT_EQ(c.rows(), (std::vector<std::string>{"09:05:03.042 INFO  r4", "09:05:03.042 INFO  r5",
                                                "09:05:03.042 INFO  r6"}));
}

TEST(ConsoleView, RecordsLoggedFromAnotherThreadReachTheConsole) {
  (void)logger::init(false);
  logger::use_tui();
  tuifw::LogBuffer::global().clear();
  ConsoleView view;
  // join makes the record land in the buffer before the view is drawn, and the default logger is
  // restored before drawing.
  std::thread([] {
    constexpr std::string_view log_target = "vesk::test";
    LOG_WARN("from a worker {}", 7);
  }).join();
  logger::use_default();
  const auto grid = tuifw::draw_view(view, {60, 3});
  EXPECT_NE(grid.row_text(0).find("WARN  from a worker 7"), std::string::npos);
}

}  // namespace
}  // namespace vesk::review::screens::console::view
