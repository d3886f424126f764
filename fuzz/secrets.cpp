// The decrypted secrets: any text is a JSON object of strings or an error; applying the
// secrets to a text never loops. An error quotes nothing of the text: the same text with other
// letters in it fails with the same message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "secrets/secrets.hpp"

namespace {

// The text with each letter G to Z moved to the next one (Z to G): letters that no JSON
// syntax uses (keywords are lower case, hex digits end at F, the exponent is E), so the
// structure of the text, and any error in it, stays where it was.
std::string other_letters(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'G' && c <= 'Z') c = c == 'Z' ? 'G' : static_cast<char>(c + 1);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto secrets = vesk::secrets::Secrets::parse(text);
  if (!secrets) {
    auto other = vesk::secrets::Secrets::parse(other_letters(text));
    FUZZ_CHECK(!other);
    FUZZ_CHECK(other.error().display() == secrets.error().display());
    return 0;
  }
  (void)secrets->apply(text);
  (void)secrets->apply("{KEY} and {key}{}{");
  return 0;
}
