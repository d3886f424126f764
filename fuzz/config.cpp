// The configuration loader: any text is a configuration or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto config = vesk::config::Config::parse(text, "vesk.toml");
  if (!config) (void)config.error().display();
  return 0;
}
