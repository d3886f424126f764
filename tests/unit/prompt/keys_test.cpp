// The keys read from what a terminal sends, in bursts: a key's bytes come together, and a pause
// between bursts is longer than the wait for the rest of a key.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prompt/terminal.hpp"

namespace vesk::prompt::detail {
namespace {

using K = Key::Kind;

// Bytes typed in bursts: within a burst the next byte is there at once; at the end of a burst
// none comes in time, and reading waits for the next burst.
class Typed : public KeyBytes {
 public:
  explicit Typed(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}
  Result<unsigned char> read_byte() override {
    if (back_) {
      const unsigned char c = *back_;
      back_.reset();
      return c;
    }
    while (burst_ < bursts_.size() && at_ == bursts_[burst_].size()) ++burst_, at_ = 0;
    if (burst_ == bursts_.size()) return Error::general("end of the bytes");
    return static_cast<unsigned char>(bursts_[burst_][at_++]);
  }
  bool byte_ready(int) override { return back_ || (burst_ < bursts_.size() && at_ < bursts_[burst_].size()); }
  void put_back(unsigned char byte) override { back_ = byte; }

 private:
  std::vector<std::string> bursts_;
  std::size_t burst_ = 0, at_ = 0;
  std::optional<unsigned char> back_;
};

// The keys as text: a character as itself, any other key as its name in brackets.
std::string keys_of(std::vector<std::string> bursts) {
  Typed in(std::move(bursts));
  std::string out;
  while (auto key = read_key(in)) {
    switch (key->kind) {
      case K::Char: out += key->text; break;
      case K::Enter: out += "<enter>"; break;
      case K::Delete: out += "<del>"; break;
      case K::Left: out += "<left>"; break;
      case K::Right: out += "<right>"; break;
      case K::Up: out += "<up>"; break;
      case K::Down: out += "<down>"; break;
      case K::Home: out += "<home>"; break;
      case K::End: out += "<end>"; break;
      case K::Escape: out += "<esc>"; break;
      case K::Other: out += "<other>"; break;
      default: out += "<?>"; break;
    }
  }
  return out;
}

TEST(ReadKey, AltKeysAndSequencesTakeTheirOwnBytesAlone) {
  const struct {
    const char* what;
    std::vector<std::string> bursts;
    std::string keys;
  } cases[] = {
      {"Alt+e", {"x", "\x1b" "e", "y"}, "x<other>y"},
      {"Alt+é", {"x", "\x1b\xc3\xa9", "y"}, "x<other>y"},
      {"Alt+日", {"\x1b\xe6\x97\xa5", "y"}, "<other>y"},
      {"Alt+[ then a pause", {"x", "\x1b[", "12 \xc3\xa9,abc"}, "x<other>12 \xc3\xa9,abc"},
      {"Alt+O then a pause", {"\x1bO", "A"}, "<other>A"},
      {"a sequence cut by a byte that cannot belong", {"\x1b[12 \xc3\xa9z"}, "<other>\xc3\xa9z"},
      {"a sequence cut by Enter", {"\x1b[1\r"}, "<other><enter>"},
      {"a lone Escape", {"\x1b", "a"}, "<esc>a"},
      {"Alt with a special key", {"\x1b\x1b[A", "b"}, "<other><up>b"},
      {"arrows", {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1b[1;5C"},
       "<up><down><right><left><up><right>"},
      {"Home, End, Delete", {"\x1b[H", "\x1b[F", "\x1bOH", "\x1b[1~", "\x1b[4~", "\x1b[7~", "\x1b[8~", "\x1b[3~"},
       "<home><end><home><home><end><home><end><del>"},
      {"bracketed paste", {"\x1b[200~ab\x1b[201~"}, "<other>ab<other>"},
      {"intermediate bytes", {"\x1b[1 q", "c"}, "<other>c"},
  };
  for (const auto& c : cases) EXPECT_EQ(keys_of(c.bursts), c.keys) << c.what;
}

}  // namespace
}  // namespace vesk::prompt::detail
