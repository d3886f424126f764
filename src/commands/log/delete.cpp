/*
 * Builds a LogCommand that deletes the chosen logs and hands it, with the targets, to
 * run_log_command. The --permanent flag changes both the confirmation text and the argument passed
 * to each log's delete_.
 */
#include "commands/log/delete.hpp"

#include "commands/log/common/dialog.hpp"

namespace vesk::commands::log::delete_ {

error::Status main(Args args) {
  using namespace common;
  // The flag is copied out so each lambda captures only a bool and not `args`, which is moved away
  // at the end.
  const bool permanent = args.permanent;
  LogCommand command{
      "Delete logs",
      true,
      [permanent](std::size_t count) {
        const std::string logs = count_logs(count);
        if (permanent) return "You are about to PERMANENTLY delete " + logs + ". This cannot be undone. Continue?";
        return "You are about to delete " + logs + ". Continue?";
      },
      [permanent](const SelectedLog& log) { return log.delete_(permanent); },
      " deleted",
  };
  return run_log_command(args, std::move(command));
}

}  // namespace vesk::commands::log::delete_
