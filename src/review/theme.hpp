// The review interface's theme, and the styles its screens name by meaning.
#pragma once

#include <string_view>

#include "tuifw/style.hpp"

namespace vesk::review::theme {

// The terminal's default palette with light blue as the highlight colour, and no shadows.
tuifw::Theme theme();

// A text colour over the inherited background, and a background under the inherited text colour.
constexpr tuifw::ColorStyle fg(tuifw::Color c) { return tuifw::ColorStyle::front_only(tuifw::ColorType::of(c)); }
constexpr tuifw::ColorStyle fg(tuifw::PaletteColor c) { return tuifw::ColorStyle::front_only(tuifw::ColorType::of(c)); }
constexpr tuifw::ColorStyle bg(tuifw::Color c) { return tuifw::ColorStyle::back_only(tuifw::ColorType::of(c)); }

// The name of an attribute line: light cyan (a direct colour), nothing else.
constexpr tuifw::Style attr_name() { return fg(tuifw::Color::light(tuifw::BaseColor::Cyan)); }
// A placeholder such as "empty" or "None" standing for a missing value: dim and italic.
constexpr tuifw::Style placeholder() { return tuifw::Effect::Dim | tuifw::Effect::Italic; }
// A label or heading above a part of a record: dim.
constexpr tuifw::Style label() { return tuifw::Effect::Dim; }
// The area of a free text: dark white on dark black (direct colours).
constexpr tuifw::Style text_block() {
  return tuifw::ColorStyle::of(tuifw::Color::dark(tuifw::BaseColor::White),
                               tuifw::Color::dark(tuifw::BaseColor::Black));
}

// The preview of an entry beside its name in a section header: dim and italic.
constexpr tuifw::Style preview() { return tuifw::Effect::Dim | tuifw::Effect::Italic; }
// An error's text: dark red (a direct colour), background inherited.
constexpr tuifw::Style error_text() { return fg(tuifw::Color::dark(tuifw::BaseColor::Red)); }

// A value in a footer's status text (dark yellow), and the " | " between its parts (light black).
constexpr tuifw::Style footer_value() { return fg(tuifw::Color::dark(tuifw::BaseColor::Yellow)); }
constexpr tuifw::Style footer_separator() { return fg(tuifw::Color::light(tuifw::BaseColor::Black)); }
// An error shown on a screen's error page: light red.
constexpr tuifw::Style error_page_text() { return fg(tuifw::Color::light(tuifw::BaseColor::Red)); }

// ---- the sample page ---------------------------------------------------------------------------

// "Correct" (light cyan) and "Incorrect" (dark red).
tuifw::Style correct();
tuifw::Style incorrect();
// The answer of a score by the text of its value: "C" light cyan, "I" dark red, else dark white.
tuifw::Style answer(std::string_view verdict);
// A sample's target (light cyan), an error message (light red, bold).
tuifw::Style target();
tuifw::Style error_message();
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
