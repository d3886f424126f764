// The review interface's theme.
#pragma once

#include <string_view>

#include "tuifw/style.hpp"

namespace vesk::review::theme {

// The terminal's default palette with light blue as the highlight colour, and no shadows.
tuifw::Theme theme();

// ---- the sample page ---------------------------------------------------------------------------

// "Correct" (light cyan) and "Incorrect" (dark red).
tuifw::Style correct();
tuifw::Style incorrect();
// The answer of a score by the text of its value: "C" light cyan, "I" dark red, else dark white.
tuifw::Style answer(std::string_view verdict);
// A sample's target (light cyan), an error message (light red, bold).
tuifw::Style target();
tuifw::Style error_message();
// Secondary texts: labels, explanations, "<not specified>" (dim).
tuifw::Style secondary();
// "Empty" where a section has nothing to show (dim, italic).
tuifw::Style empty_placeholder();
// The task's name in the log header (light yellow) and the sample's id (dark yellow).
tuifw::Style task_name();
tuifw::Style sample_id();

// The styles of a bordered panel: inside, border, and border while focused.
struct PanelStyles {
  tuifw::Style style;
  tuifw::Style border;
  tuifw::Style focused_border;
};
// A section of the sample page: dark white on dark black, the border shown only when focused.
PanelStyles section_panel();
// A message of the transcript: on light black, the border shown only when focused.
PanelStyles message_panel();

}  // namespace vesk::review::theme
