// The review interface's theme, and the styles its screens name by meaning.
#pragma once

#include "tuifw/style.hpp"

namespace vesk::review::theme {

// The terminal's default palette with light blue as the highlight colour, and no shadows.
tuifw::Theme theme();

// The name of an attribute line: light cyan (a direct colour), nothing else.
constexpr tuifw::Style attr_name() {
  return tuifw::ColorStyle::front_only(tuifw::ColorType::of(tuifw::Color::light(tuifw::BaseColor::Cyan)));
}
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
constexpr tuifw::Style error_text() {
  return tuifw::ColorStyle::front_only(tuifw::ColorType::of(tuifw::Color::dark(tuifw::BaseColor::Red)));
}
// The ID of the active sample: dark yellow (a direct colour), background inherited.
constexpr tuifw::Style sample_id() {
  return tuifw::ColorStyle::front_only(tuifw::ColorType::of(tuifw::Color::dark(tuifw::BaseColor::Yellow)));
}

}  // namespace vesk::review::theme
