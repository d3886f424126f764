/*
 * Checks that InputDecoder turns raw terminal bytes into Events: characters, keys with modifiers
 * and SGR mouse reports. The table test feeds each byte string whole to a fresh decoder and
 * requires every byte to be used up. The second test feeds sequences in pieces across calls. It
 * shows that an unfinished escape or UTF-8 prefix is held until more bytes arrive, and that flush
 * resolves what is still held.
 */
#include "tuifw/input.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vesk::tuifw {
namespace {

// Each constant sets exactly one of the three Mods flags; the cases compare decoded modifiers
// against them.
constexpr Mods kShift{true, false, false};
constexpr Mods kAlt{false, true, false};
constexpr Mods kCtrl{false, false, true};

// Defaults to the left button, which SGR button code 0 decodes to; the wheel cases pass Other
// themselves.
Event mouse(MouseKind k, std::size_t x, std::size_t y, MouseButton b = MouseButton::Left) {
  return Event::mouse_event(k, {x, y}, b);
}

// The name only labels failures; the events are expected in the order the bytes produce them.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Event> events;
};

TEST(InputDecoder, DecodesByteSequences) {
  // SGR positions arrive 1-based and come out 0-based: "\x1b[<0;5;3M" is column 5, row 3, giving
  // (4, 2). An oversized column saturates at int max and then loses one, giving max - 1.
  const Case cases[] = {
      {"plain chars", "ab", {Event::character(U'a'), Event::character(U'b')}},
      {"utf8 two and four bytes", "é😀", {Event::character(U'é'), Event::character(U'😀')}},
      {"enter cr and lf", "\r\n", {Event::key_event(Key::Enter), Event::key_event(Key::Enter)}},
      {"tab, backspace", "\t\x7f", {Event::key_event(Key::Tab), Event::key_event(Key::Backspace)}},
      {"ctrl letter", "\x03", {Event::character(U'c', kCtrl)}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
       {Event::key_event(Key::Up), Event::key_event(Key::Down), Event::key_event(Key::Right),
        Event::key_event(Key::Left)}},
      {"ss3 arrows and f1", "\x1bOA\x1bOP", {Event::key_event(Key::Up), Event::key_event(Key::F1)}},
      {"ctrl arrows distinct", "\x1b[1;5A\x1b[1;5D", {Event::key_event(Key::Up, kCtrl), Event::key_event(Key::Left, kCtrl)}},
      {"shift and alt arrows", "\x1b[1;2B\x1b[1;3C", {Event::key_event(Key::Down, kShift), Event::key_event(Key::Right, kAlt)}},
      {"shift tab", "\x1b[Z", {Event::shift(Key::Tab)}},
      {"home end both forms", "\x1b[H\x1b[F\x1b[1~\x1b[4~",
       {Event::key_event(Key::Home), Event::key_event(Key::End), Event::key_event(Key::Home), Event::key_event(Key::End)}},
      {"page keys, ins, del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {Event::key_event(Key::PageUp), Event::key_event(Key::PageDown), Event::key_event(Key::Ins), Event::key_event(Key::Del)}},
      {"ctrl page down", "\x1b[6;5~", {Event::key_event(Key::PageDown, kCtrl)}},
      {"f5 and f12", "\x1b[15~\x1b[24~", {Event::key_event(Key::F5), Event::key_event(Key::F12)}},
      {"alt char", "\x1bx", {Event::character(U'x', kAlt)}},
      {"esc esc: the first alone", "\x1b\x1b[A", {Event::key_event(Key::Esc), Event::key_event(Key::Up)}},
      {"sgr left press and release (1-based)", "\x1b[<0;5;3M\x1b[<0;5;3m",
       {mouse(MouseKind::Press, 4, 2), mouse(MouseKind::Release, 4, 2)}},
      {"sgr right press, middle release", "\x1b[<2;1;1M\x1b[<1;10;20m",
       {mouse(MouseKind::Press, 0, 0, MouseButton::Right), mouse(MouseKind::Release, 9, 19, MouseButton::Middle)}},
      {"sgr drag is a hold", "\x1b[<32;7;8M", {mouse(MouseKind::Hold, 6, 7)}},
      {"sgr wheel", "\x1b[<64;2;2M\x1b[<65;2;2M",
       {mouse(MouseKind::WheelUp, 1, 1, MouseButton::Other), mouse(MouseKind::WheelDown, 1, 1, MouseButton::Other)}},
      {"sgr motion without button dropped", "\x1b[<35;2;2M", {}},
      {"unknown csi dropped", "\x1b[99za", {Event::character(U'a')}},
      // Numbers too large for an int saturate.
      {"huge key code dropped", "\x1b[9999999999~", {}},
      {"huge sgr position saturates", "\x1b[<0;99999999999;3M",
       {mouse(MouseKind::Press, std::numeric_limits<int>::max() - 1, 2)}},
  };
  for (const auto& c : cases) {
    // A new decoder per case keeps held bytes from one case out of the next.
    InputDecoder d;
    auto got = d.feed(c.bytes);
    EXPECT_EQ(got, c.events) << c.name;
    // Also proves that no case leaves a prefix waiting for bytes that will never come.
    EXPECT_FALSE(d.has_pending()) << c.name;
  }
}

TEST(InputDecoder, WaitsForSplitSequencesAndTakesALoneEscOnFlush) {
  InputDecoder d;
  // A lone ESC could still start a sequence, so nothing is emitted yet.
  EXPECT_TRUE(d.feed("\x1b").empty());
  EXPECT_TRUE(d.has_pending());
  // The rest of the sequence arrives later.
  EXPECT_EQ(d.feed("[1;5"), std::vector<Event>{});
  // The three pieces join into one Ctrl+Down, just as if they had arrived together.
  EXPECT_EQ(d.feed("B"), std::vector<Event>{Event::key_event(Key::Down, kCtrl)});

  // A UTF-8 character cut in the middle.
  EXPECT_TRUE(d.feed("\xc3").empty());
  // 0xc3 is a two-byte UTF-8 lead, so it waits for its continuation byte.
  EXPECT_EQ(d.feed("\xa9"), std::vector<Event>{Event::character(U'é')});

  // A lone Esc is only known when nothing follows.
  EXPECT_TRUE(d.feed("\x1b").empty());
  // Only flush, meaning no more input, settles the held ESC as the Esc key.
  EXPECT_EQ(d.flush(), std::vector<Event>{Event::key_event(Key::Esc)});
  EXPECT_FALSE(d.has_pending());

  // A cut sequence at flush is dropped, not turned into characters.
  EXPECT_TRUE(d.feed("\x1b[<0;1").empty());
  // Held bytes of an unfinished mouse report give no events at flush.
  EXPECT_TRUE(d.flush().empty());
}

}  // namespace
}  // namespace vesk::tuifw
