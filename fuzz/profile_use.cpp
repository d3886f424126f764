// `profile use` over an arbitrary existing `.env`: the rewritten file always reads back with
// the new profile in force, and nothing outside the entries' values changes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "commands/profile/use_.hpp"
#include "env/env.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view name : {"dev", "a b", ""}) {
    auto out = vesk::commands::profile::use_::with_profile(text, name, ".env");
    if (!out) {
      FUZZ_CHECK(vesk::env::parse(text).error.has_value());
      continue;
    }
    const auto back = vesk::env::parse(*out);
    FUZZ_CHECK(!back.error);
    bool found = false;
    for (const auto& e : back.entries) {
      if (e.key != "VESK_PROFILE") continue;
      FUZZ_CHECK(e.value == name);
      found = true;
    }
    FUZZ_CHECK(found);
    // The other entries keep their values, in order.
    const auto before = vesk::env::parse(text);
    std::size_t i = 0;
    for (const auto& e : back.entries) {
      if (e.key == "VESK_PROFILE") continue;
      while (i < before.entries.size() && before.entries[i].key == "VESK_PROFILE") ++i;
      FUZZ_CHECK(i < before.entries.size());
      FUZZ_CHECK(before.entries[i].key == e.key && before.entries[i].value == e.value);
      ++i;
    }
  }
  return 0;
}
