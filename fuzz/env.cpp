// The `.env` parser: any text parses or fails with a line inside the text, and every value
// span lies inside the text in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "env/env.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = vesk::env::parse(text);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (parsed.error) FUZZ_CHECK(parsed.error->line >= 1 && parsed.error->line <= lines);
  std::size_t last = 0;
  for (const auto& e : parsed.entries) {
    FUZZ_CHECK(!e.key.empty());
    FUZZ_CHECK(last <= e.value_begin && e.value_begin <= e.value_end && e.value_end <= text.size());
    last = e.value_end;
  }
  return 0;
}
