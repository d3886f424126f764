// The log directory of the log commands.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::commands::log::common {

// The log directory: the option, else INSPECT_LOG_DIR, else VESK_LOG, else the nearest `logs`
// directory upward. A directory that does not exist ends the command with "Logs directory
// '{dir}' does not exist", naming it as given ("logs" when none was found upward); one that is
// not a directory or cannot be read with the other errors of `inspect::log::log_dir_error`,
// naming it as given (as found upward). Other errors, such as a current directory that cannot
// be found, pass unchanged. Needs no interpreter.
Result<std::string> cmd_resolve_log_dir(const std::optional<std::filesystem::path>& log_dir);

}  // namespace vesk::commands::log::common
