#include "commands/log/common/dir.hpp"

#include "inspect/log/access.hpp"

namespace vesk::commands::log::common {

Result<std::string> cmd_resolve_log_dir(const std::optional<std::filesystem::path>& log_dir) {
  const std::optional<std::string> named = inspect::log::named_log_dir(log_dir);
  auto dir = inspect::log::resolve_log_dir(log_dir);
  if (!dir.ok()) {
    const auto* io = dir.error().get<Error::Io>();
    // A missing directory is named by the error itself ("logs" when none was found upward).
    if (io && io->error.kind() == error::IoKind::NotFound)
      return inspect::log::log_dir_error(io->error.to_string(), io->error);
    if (io && named) return inspect::log::log_dir_error(*named, io->error);
    return std::move(dir).error();
  }
  if (auto problem = inspect::log::log_dir_problem(*dir)) return inspect::log::log_dir_error(named.value_or(*dir), *problem);
  return dir;
}

}  // namespace vesk::commands::log::common
