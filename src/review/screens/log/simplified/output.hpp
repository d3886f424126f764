// The output of a sample on the sample page.
#pragma once

#include <memory>

#include "inspect/model/model_output.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::simplified::output {

// The content of each choice's message, one blank row between choices; no choices shows
// "Empty" (dim, italic). Stop reasons, model, usage and the other fields are not shown.
std::unique_ptr<tui::views::page_layout::PageLayout> output_view(const inspect::model::ModelOutput& output);

}  // namespace vesk::review::screens::log::simplified::output
