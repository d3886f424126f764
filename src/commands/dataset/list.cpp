// Placeholder until this command is built.
#include "commands/dataset/list.hpp"

namespace vesk::commands::dataset::list {

error::Status main(Args) {
  return Error::general("'vesk dataset list' is not available yet");
}

}  // namespace vesk::commands::dataset::list
