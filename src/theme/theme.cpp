#include "theme/theme.hpp"

namespace vesk::theme {

// Placeholder until the prompt library lands.
void init() {}

}  // namespace vesk::theme
