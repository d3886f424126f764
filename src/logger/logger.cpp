// Placeholder sink until the real logger is installed: drops every record.
#include "logger/log.hpp"

namespace vesk::logger {
bool level_enabled(Level) { return false; }
bool enabled(Level, std::string_view) { return false; }
void write(Level, std::string_view, std::string_view) {}
}  // namespace vesk::logger
