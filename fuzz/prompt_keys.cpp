// The keys of a text prompt, read from any bytes: every key takes at least one byte, a
// character is exactly the bytes it took, its lead byte and continuation bytes alone, a key
// after Escape takes no byte past its end, and a byte given back is the start of the next key;
// reading ends at the end of the bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "check.hpp"
#include "prompt/terminal.hpp"

using vesk::prompt::detail::Key;
using vesk::prompt::detail::KeyBytes;

namespace {

// The bytes of the input, all of them there at once, as a paste sends them.
class Bytes : public KeyBytes {
 public:
  explicit Bytes(std::string data) : data_(std::move(data)) {}
  vesk::Result<unsigned char> read_byte() override {
    if (back_) {
      const unsigned char c = *back_;
      back_.reset();
      return c;
    }
    if (at_ == data_.size()) return vesk::Error::general("end of the bytes");
    return static_cast<unsigned char>(data_[at_++]);
  }
  bool byte_ready(int) override { return back_ || at_ < data_.size(); }
  void put_back(unsigned char byte) override {
    FUZZ_CHECK(!back_ && at_ > 0 && static_cast<unsigned char>(data_[at_ - 1]) == byte);
    back_ = byte;
  }
  // How many bytes the keys read so far took.
  std::size_t taken() const { return at_ - (back_ ? 1 : 0); }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
  std::size_t at_ = 0;
  std::optional<unsigned char> back_;
};

bool parameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool intermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7e; }
bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The bytes `text` of a character, `next` the byte after them (if any): a byte and the
// continuation bytes that follow it, as many as it calls for where they come.
void check_character(const std::string& text, std::optional<unsigned char> next) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t more = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
  FUZZ_CHECK(text.size() <= 1 + more);
  for (std::size_t i = 1; i < text.size(); ++i) FUZZ_CHECK(continuation(static_cast<unsigned char>(text[i])));
  if (text.size() < 1 + more && next) FUZZ_CHECK(!continuation(*next));
}

// The bytes `key` of a key that starts with Escape, `next` the byte after them (if any): a lone
// Escape; Escape and '[' or 'O', then parameter bytes, intermediate bytes and at most one final
// byte, ending at the final byte or before a byte that could not belong; or Alt with one
// character, its continuation bytes included.
void check_escape_key(const std::string& key, std::optional<unsigned char> next) {
  FUZZ_CHECK(!key.empty() && key[0] == '\x1b');
  if (key.size() == 1) {
    FUZZ_CHECK(!next || *next == 0x1b);
    return;
  }
  const auto intro = static_cast<unsigned char>(key[1]);
  if (intro != '[' && intro != 'O') {
    FUZZ_CHECK(intro != 0x1b);
    check_character(key.substr(1), next);
    return;
  }
  bool seen_intermediate = false;
  for (std::size_t i = 2; i < key.size(); ++i) {
    const auto b = static_cast<unsigned char>(key[i]);
    if (final_byte(b)) {
      FUZZ_CHECK(i + 1 == key.size());
      return;
    }
    FUZZ_CHECK(intermediate(b) || (parameter(b) && !seen_intermediate));
    seen_intermediate = seen_intermediate || intermediate(b);
  }
  // Ended without a final byte: at the end of the bytes, or before one that cannot belong.
  if (next)
    FUZZ_CHECK(!final_byte(*next) && !intermediate(*next) && !(parameter(*next) && !seen_intermediate));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(std::string(reinterpret_cast<const char*>(data), size));
  while (true) {
    const std::size_t start = in.taken();
    auto key = vesk::prompt::detail::read_key(in);
    if (!key) break;
    FUZZ_CHECK(in.taken() > start);
    const std::string& bytes = in.data();
    const std::string taken = bytes.substr(start, in.taken() - start);
    std::optional<unsigned char> next;
    if (in.taken() < bytes.size()) next = static_cast<unsigned char>(bytes[in.taken()]);
    if (taken[0] == '\x1b') check_escape_key(taken, next);
    if (key->kind != Key::Kind::Char) continue;
    FUZZ_CHECK(key->text == taken);
    check_character(key->text, next);
  }
  FUZZ_CHECK(in.taken() <= size);
  return 0;
}
