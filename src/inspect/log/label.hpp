// The short forms of a log that listings show: its short ID and its run type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::inspect::log {

// The first `length` bytes of a log's ID, or the whole ID when it is no longer or when the cut
// would fall inside a character.
std::string short_id(std::string_view id, std::size_t length);

// The run type of a log's tags: the rest of the first tag that begins with "type:" (possibly
// empty); nothing when no tag does or there are no tags.
std::optional<std::string_view> run_type(const std::optional<std::vector<std::string>>& tags);

}  // namespace vesk::inspect::log
