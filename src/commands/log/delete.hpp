// `log delete` and the top-level `delete`: delete logs (soft, or permanently with --permanent).
#pragma once

#include "commands/log/common/targets.hpp"
#include "error/error.hpp"

namespace vesk::commands::log::delete_ {

struct Args : common::Targets {
  bool permanent = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::log::delete_
