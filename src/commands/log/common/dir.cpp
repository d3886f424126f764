#include "commands/log/common/dir.hpp"

#include "inspect/log/access.hpp"

namespace vesk::commands::log::common {

Result<std::string> cmd_resolve_log_dir(const std::optional<std::filesystem::path>& log_dir) {
  auto dir = inspect::log::resolve_log_dir(log_dir);
  if (dir.ok()) return std::move(dir).value();
  const auto& e = dir.error();
  if (e.is_io_kind(error::IoKind::NotFound))
    return Error::general("Logs directory '" + e.get<Error::Io>()->error.to_string() + "' does not exist");
  return std::move(dir).error();
}

}  // namespace vesk::commands::log::common
