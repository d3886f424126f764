// The errors of a sample on the sample page: each message (light red, bold) above its
// traceback, which keeps its long lines unwrapped and loses its trailing white space.
#pragma once

#include <memory>
#include <vector>

#include "inspect/error/eval_error.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::simplified::errors {

// One blank row between errors; an empty list gives an empty layout.
std::unique_ptr<tui::views::page_layout::PageLayout> errors_view(std::vector<inspect::error::EvalError> errors);

}  // namespace vesk::review::screens::log::simplified::errors
