/*
 * Renders a sample ID as text: an integer in decimal, a text unchanged.
 */
#include "inspect/log/sample_input.hpp"

namespace vesk::inspect::log {

std::string text(const SampleId& id) {
  if (const auto* i = std::get_if<std::int32_t>(&id)) return std::to_string(*i);
  return std::get<std::string>(id);
}

}  // namespace vesk::inspect::log
