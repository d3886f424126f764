/*
 * Reads a log's run type from the first tag prefixed "type:".
 */
#include "inspect/log/label.hpp"

namespace vesk::inspect::log {

std::optional<std::string_view> run_type(const std::optional<std::vector<std::string>>& tags) {
  constexpr std::string_view prefix = "type:";
  if (!tags) return std::nullopt;
  for (const auto& tag : *tags)
    if (tag.starts_with(prefix)) return std::string_view(tag).substr(prefix.size());
  return std::nullopt;
}

}  // namespace vesk::inspect::log
