// The `log` command group.
#pragma once

#include <variant>

#include "commands/log/delete.hpp"
#include "commands/log/info.hpp"
#include "commands/log/list.hpp"
#include "commands/log/purge.hpp"
#include "commands/log/restore.hpp"
#include "commands/log/review.hpp"
#include "error/error.hpp"

namespace vesk::commands::log {

using Cmd = std::variant<list::Args, review::Args, info::Args, delete_::Args, purge::Args, restore::Args>;

struct Args {
  // Holds which of the six subcommands runs, together with its arguments.
  Cmd cmd;
};

// Returns whatever the chosen subcommand's main returns.
error::Status main(Args args);

}  // namespace vesk::commands::log
