// The keys of a text prompt, read from any bytes: every key takes at least one byte, a
// character is exactly the bytes it took, its lead byte and continuation bytes alone, and a
// byte given back is the start of the next key; reading ends at the end of the bytes.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(std::string(reinterpret_cast<const char*>(data), size));
  while (true) {
    const std::size_t start = in.taken();
    auto key = vesk::prompt::detail::read_key(in);
    if (!key) break;
    FUZZ_CHECK(in.taken() > start);
    if (key->kind != Key::Kind::Char) continue;
    const std::string& text = key->text;
    FUZZ_CHECK(text == in.data().substr(start, in.taken() - start));
    FUZZ_CHECK(text.size() <= 4);
    for (std::size_t i = 1; i < text.size(); ++i)
      FUZZ_CHECK((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80);
  }
  FUZZ_CHECK(in.taken() <= size);
  return 0;
}
