/*
 * Permanently deletes logs through run_log_command. The confirmation always warns that this cannot
 * be undone, and each selected log's delete_ is called with true.
 */
#include "commands/log/purge.hpp"

#include "commands/log/common/dialog.hpp"

namespace vesk::commands::log::purge {

error::Status main(Args args) {
  using namespace common;
  LogCommand command{
      "Purge deleted logs",
      false,
      [](std::size_t count) {
        return "You are about to PERMANENTLY delete " + count_logs(count) + ". This cannot be undone. Continue?";
      },
      [](const SelectedLog& log) { return log.delete_(true); },
      " permanently deleted",
  };
  return run_log_command(args, std::move(command));
}

}  // namespace vesk::commands::log::purge
