/*
 * Runs the `task` command group: the parsed subcommand variant is visited, and each alternative's
 * arguments are moved into that subcommand's main.
 */
#include "commands/task/task.hpp"

#include <cstdio>

#include "debug/debug.hpp"
#include "util/util.hpp"

namespace vesk::commands::task {

error::Status main(Args args) {
  struct Dispatch {
    error::Status operator()(eval::Args& a) const { return eval::main(std::move(a)); }
    error::Status operator()(info::Args& a) const { return info::main(std::move(a)); }
    error::Status operator()(list::Args& a) const { return list::main(std::move(a)); }
    error::Status operator()(run::Args& a) const { return run::main(std::move(a)); }
    error::Status operator()(ServeArgs& a) const {
      return util::write_stdout("TODO: serve tasks " + debug::compact(a) + "\n");
    }
  };
  // std::visit calls the operator() overload that matches the variant's active alternative, so
  // run::Args goes to run::main.
  return std::visit(Dispatch{}, args.cmd);
}

}  // namespace vesk::commands::task
