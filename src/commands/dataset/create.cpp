// Placeholder until this command is built.
#include "commands/dataset/create.hpp"

namespace vesk::commands::dataset::create {

error::Status main(Args) {
  return Error::general("'vesk dataset create' is not available yet");
}

}  // namespace vesk::commands::dataset::create
