// The review interface's theme.
#pragma once

#include "tuifw/style.hpp"

namespace vesk::review::theme {

// The terminal's default palette with light blue as the highlight colour, and no shadows.
tuifw::Theme theme();

}  // namespace vesk::review::theme
