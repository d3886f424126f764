// The text of the prompt library: whatever the pieces and their styles, what is shown holds
// no control but line breaks, tabs and the styles' own sequences (no C1 control either), and keeps every line break.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "prompt/text.hpp"
#include "term/style.hpp"

namespace {

// `s` without the select-graphic-rendition sequences that styles write.
std::string without_styles(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
      if (j < s.size() && s[j] == 'm') {
        i = j;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = (vesk::term::force_colors(true), true);
  (void)once;
  FuzzedDataProvider in(data, size);
  vesk::prompt::Text text;
  std::size_t breaks = 0;
  while (in.remaining_bytes() > 0) {
    vesk::term::Style style;
    style.bold = in.ConsumeBool();
    style.dim = in.ConsumeBool();
    if (in.ConsumeBool()) style.fg = static_cast<vesk::term::Color>(in.ConsumeIntegralInRange(0, 7));
    std::string piece = in.ConsumeRandomLengthString(64);
    for (char c : piece) breaks += c == '\n';
    text += vesk::prompt::Text(style, piece);
  }
  const std::string shown = without_styles(text.shown());
  std::size_t shown_breaks = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    FUZZ_CHECK(c >= 0x20 || c == '\n' || c == '\t');
    FUZZ_CHECK(c != 0x7f);
    // No C1 control (U+0080 to U+009F).
    if (c == 0xC2 && i + 1 < shown.size()) FUZZ_CHECK(static_cast<unsigned char>(shown[i + 1]) > 0x9F);
    shown_breaks += c == '\n';
  }
  FUZZ_CHECK(shown_breaks == breaks);
  return 0;
}
