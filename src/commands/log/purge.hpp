// `log purge`: Permanently remove soft-deleted logs.
#pragma once

#include "commands/log/common/targets.hpp"
#include "error/error.hpp"

namespace vesk::commands::log::purge {

struct Args : common::Targets {};

error::Status main(Args args);

}  // namespace vesk::commands::log::purge
