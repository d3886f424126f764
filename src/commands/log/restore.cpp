// Placeholder until this command is built.
#include "commands/log/restore.hpp"

namespace vesk::commands::log::restore {

error::Status main(Args) {
  return Error::general("'vesk log restore' is not available yet");
}

}  // namespace vesk::commands::log::restore
