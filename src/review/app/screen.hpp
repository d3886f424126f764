// The identifiers of the review interface's four screens.
#pragma once

#include <cstdint>
#include <functional>

namespace vesk::review::app {

enum class AppScreen : std::uint8_t { Logs = 0, Log = 1, Console = 2, Dev = 3 };

}  // namespace vesk::review::app

template <>
struct std::hash<vesk::review::app::AppScreen> {
  std::size_t operator()(vesk::review::app::AppScreen s) const noexcept { return static_cast<std::size_t>(s); }
};
