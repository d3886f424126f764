/*
 * Runs the profile subcommand held in args.cmd and passes the loaded config to each. The list
 * alternative carries no arguments, and status receives only its verbose flag.
 */
#include "commands/profile/profile.hpp"

namespace vesk::commands::profile {

error::Status main(Args args, const config::Config& config) {
  struct Dispatch {
    const config::Config& config;
    error::Status operator()(use_::Args& a) const { return use_::main(std::move(a), config); }
    error::Status operator()(List&) const { return list::main(config); }
    error::Status operator()(status::Args& a) const { return status::main(a.verbose, config); }
  };
  return std::visit(Dispatch{config}, args.cmd);
}

}  // namespace vesk::commands::profile
