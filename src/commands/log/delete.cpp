// Placeholder until this command is built.
#include "commands/log/delete.hpp"

namespace vesk::commands::log::delete_ {

error::Status main(Args) {
  return Error::general("'vesk log delete' is not available yet");
}

}  // namespace vesk::commands::log::delete_
