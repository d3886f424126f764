// Placeholder until this command is built.
#include "commands/log/review.hpp"

namespace vesk::commands::log::review {

error::Status main(Args) {
  return Error::general("'vesk log review' is not available yet");
}

}  // namespace vesk::commands::log::review
