// Placeholder until this command is built.
#include "commands/task/eval.hpp"

namespace vesk::commands::task::eval {

error::Status main(Args) {
  return Error::general("'vesk task eval' is not available yet");
}

}  // namespace vesk::commands::task::eval
