// The `profile` command group.
#pragma once

#include <variant>

#include "commands/profile/list.hpp"
#include "commands/profile/status.hpp"
#include "commands/profile/use_.hpp"
#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::profile {

// This is an empty marker: `profile list` takes no arguments, but Cmd still needs a distinct
// alternative for it.
struct List {};
using Cmd = std::variant<use_::Args, List, status::Args>;

struct Args {
  Cmd cmd;
};

// Dispatches on args.cmd.
error::Status main(Args args, const config::Config& config);

}  // namespace vesk::commands::profile
