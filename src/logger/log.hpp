// The logging facade: records with a level, a target (the module path of the code that
// logs) and a message. The sink behind it is installed by logger::init.
//
// Code in namespace vesk::X names its target by declaring, in its own namespace,
//   constexpr std::string_view log_target = "vesk::X";
// and the macros below pick up the innermost declaration; otherwise the target is "vesk".
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace vesk {
inline constexpr std::string_view log_target = "vesk";
}

namespace vesk::logger {

// Most severe first.
enum class Level { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// The facade's global maximum level: records above it are dropped before the sink sees them.
// Before logger::init nothing is let through.
bool level_enabled(Level level);
// Whether the sink accepts a record of this level and target.
bool enabled(Level level, std::string_view target);
// Hands one record to the sink, its message shown safely (term::shown_safely).
void write(Level level, std::string_view target, std::string_view message);

}  // namespace vesk::logger

#define VESK_LOG(level, ...)                                                   \
  do {                                                                         \
    if (::vesk::logger::level_enabled(level) &&                                \
        ::vesk::logger::enabled(level, log_target))                            \
      ::vesk::logger::write(level, log_target, ::fmt::format(__VA_ARGS__));    \
  } while (0)

#define LOG_ERROR(...) VESK_LOG(::vesk::logger::Level::Error, __VA_ARGS__)
#define LOG_WARN(...) VESK_LOG(::vesk::logger::Level::Warn, __VA_ARGS__)
#define LOG_INFO(...) VESK_LOG(::vesk::logger::Level::Info, __VA_ARGS__)
#define LOG_DEBUG(...) VESK_LOG(::vesk::logger::Level::Debug, __VA_ARGS__)
#define LOG_TRACE(...) VESK_LOG(::vesk::logger::Level::Trace, __VA_ARGS__)
