// The run type of a log, as listings show it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::inspect::log {

// The run type of a log's tags: the rest of the first tag that begins with "type:" (possibly
// empty); nothing when no tag does or there are no tags.
std::optional<std::string_view> run_type(const std::optional<std::vector<std::string>>& tags);

}  // namespace vesk::inspect::log
