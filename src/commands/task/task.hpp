// The `task` command group.
#pragma once

#include <variant>

#include "commands/endpoint/endpoint.hpp"
#include "commands/task/eval.hpp"
#include "commands/task/info.hpp"
#include "commands/task/list.hpp"
#include "commands/task/run.hpp"
#include "error/error.hpp"

namespace vesk::commands::task {

// `task serve`: a placeholder without options.
using ServeArgs = endpoint::stop::Args;

using Cmd = std::variant<eval::Args, info::Args, list::Args, run::Args, ServeArgs>;

struct Args {
  Cmd cmd;
};

error::Status main(Args args);

}  // namespace vesk::commands::task
