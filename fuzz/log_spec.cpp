// Log specs and their selection: specs read from arbitrary texts select positions in range,
// ascending and each once, among arbitrary log IDs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "commands/log/common/spec.hpp"

using vesk::commands::log::common::LogSpec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::string> ids(in.ConsumeIntegralInRange<std::size_t>(0, 40));
  for (auto& id : ids) id = in.ConsumeRandomLengthString(12);
  std::vector<LogSpec> specs;
  while (in.remaining_bytes() > 0) {
    auto spec = LogSpec::from_str(in.ConsumeRandomLengthString(24));
    if (spec) specs.push_back(*spec);
  }
  std::vector<std::string_view> views(ids.begin(), ids.end());
  auto chosen = vesk::commands::log::common::select_positions(views, specs);
  if (!chosen) return 0;
  for (std::size_t i = 0; i < chosen->size(); ++i) {
    FUZZ_CHECK((*chosen)[i] < ids.size());
    if (i > 0) FUZZ_CHECK((*chosen)[i - 1] < (*chosen)[i]);
  }
  return 0;
}
