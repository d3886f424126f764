// The input of a sample in full: its text, or each of its chat messages.
#pragma once

#include <memory>
#include <string>

#include "inspect/log/sample_input.hpp"
#include "py/convert.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::input {

// A text input, resolved through the attachments, as one text block; a message list as one
// message view per message, a blank line between consecutive ones (none above the first).
// An empty list gives an empty page.
std::unique_ptr<tui::views::page_layout::PageLayout> input_view(const inspect::log::SampleInput& input,
                                                                const py::Map<std::string>& attachments);

}  // namespace vesk::review::screens::log::advanced::input
