/*
 * Runs the log subcommand held in args.cmd by visiting the variant and moving the chosen
 * alternative's Args into that subcommand's main.
 */
#include "commands/log/log.hpp"

namespace vesk::commands::log {

error::Status main(Args args) {
  // Dispatch needs an operator for every alternative of Cmd; if one is missing, std::visit does
  // not compile.
  struct Dispatch {
    error::Status operator()(list::Args& a) const { return list::main(std::move(a)); }
    error::Status operator()(review::Args& a) const { return review::main(std::move(a)); }
    error::Status operator()(info::Args& a) const { return info::main(std::move(a)); }
    error::Status operator()(delete_::Args& a) const { return delete_::main(std::move(a)); }
    error::Status operator()(purge::Args& a) const { return purge::main(std::move(a)); }
    error::Status operator()(restore::Args& a) const { return restore::main(std::move(a)); }
  };
  return std::visit(Dispatch{}, args.cmd);
}

}  // namespace vesk::commands::log
