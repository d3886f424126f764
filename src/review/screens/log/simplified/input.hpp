// The input of a sample on the sample page.
#pragma once

#include <memory>

#include "inspect/log/sample_input.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::simplified::input {

// A text as it is; a list of messages as their contents one after another, whatever their
// roles; an empty text or list shows "Empty" (dim, italic).
std::unique_ptr<tui::views::page_layout::PageLayout> input_view(const inspect::log::SampleInput& input);

}  // namespace vesk::review::screens::log::simplified::input
