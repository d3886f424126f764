// The task-run error patterns: any text is recognised or not, in time linear in its size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "commands/task/run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)vesk::commands::task::run::framework_error_message(text);
  return 0;
}
