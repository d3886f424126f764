// The prompt theme installed at start-up.
#pragma once

namespace vesk::theme {

// Installs the system's prompt theme; called once at start-up before any prompt.
void init();

}  // namespace vesk::theme
