// The decrypted secrets: any text is a JSON object of strings or an error; applying the
// secrets to a text never loops.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "secrets/secrets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto secrets = vesk::secrets::Secrets::parse(text);
  if (!secrets) return 0;
  (void)secrets->apply(text);
  (void)secrets->apply("{KEY} and {key}{}{");
  return 0;
}
