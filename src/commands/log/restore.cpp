/*
 * Restores logs through run_log_command. It confirms with the count of logs, calls restore on each
 * selected log, and passes " restored" as the last field.
 */
#include "commands/log/restore.hpp"

#include "commands/log/common/dialog.hpp"

namespace vesk::commands::log::restore {

error::Status main(Args args) {
  using namespace common;
  LogCommand command{
      "Restore logs",
      false,
      [](std::size_t count) { return "You are about to restore " + count_logs(count) + ". Continue?"; },
      [](const SelectedLog& log) { return log.restore(); },
      " restored",
  };
  return run_log_command(args, std::move(command));
}

}  // namespace vesk::commands::log::restore
