// The target of a sample in full.
#pragma once

#include <memory>

#include "inspect/log/sample_input.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::target {

// A text target as one text block; a list of texts in one text block, an empty line between
// consecutive texts. "None" when the text is empty, or the list is empty or holds only empty
// texts. Targets are shown as stored, never resolved through attachments.
std::unique_ptr<tui::views::page_layout::PageLayout> target_view(const inspect::log::Target& target);

}  // namespace vesk::review::screens::log::advanced::target
