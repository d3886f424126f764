// Placeholder until this command is built.
#include "commands/log/purge.hpp"

namespace vesk::commands::log::purge {

error::Status main(Args) {
  return Error::general("'vesk log purge' is not available yet");
}

}  // namespace vesk::commands::log::purge
