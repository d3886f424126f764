// The system's prompt theme, installed at start-up.
#pragma once

#include <string>
#include <string_view>

#include "prompt/theme.hpp"

namespace vesk::theme {

// The look of the command-line dialogs: quiet (dim) answers and items, a cancelled prompt
// closed by "Canceled" under a red bar, and a braille spinner.
class CliTheme : public prompt::Theme {
 public:
  term::Style checkbox_style(const prompt::State& state, bool selected, bool active) const override;
  term::Style input_style(const prompt::State& state) const override;
  std::string format_footer_with_message(const prompt::State& state,
                                         std::string_view message) const override;
  std::string spinner_chars() const override;
};

// Installs CliTheme as the prompt library's theme; called once at start-up before any prompt.
void init();

}  // namespace vesk::theme
