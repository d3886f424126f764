// A model's output in full: model, usage, time, metadata, error and its choices.
#pragma once

#include <memory>
#include <string>

#include "inspect/model/model_output.hpp"
#include "py/convert.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::output {

// The attributes model, usage (a block of the token counts, or the name alone without usage),
// time (seconds with two decimals) and metadata; the error in red when there is one; then the
// choices: one choice under the heading "choices[0]", indented two cells; two or more as
// collapsed sections "choices[i]".
std::unique_ptr<tui::views::page_layout::PageLayout> output_view(const inspect::model::ModelOutput& output,
                                                                 const py::Map<std::string>& attachments);

// The choice's message attributes (id, source, model), its stop reason and metadata, then its
// content a blank line below (also when empty). The message's tool calls are not shown.
std::unique_ptr<tui::views::page_layout::PageLayout> choice_view(const inspect::model::ChatCompletionChoice& choice,
                                                                 const py::Map<std::string>& attachments);

}  // namespace vesk::review::screens::log::advanced::output
