// An evaluation error in full: its message and its traceback.
#pragma once

#include <memory>

#include "inspect/error/eval_error.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::error {

// The attribute "message", then the traceback without its trailing white space as a text
// block a blank line below.
std::unique_ptr<tui::views::page_layout::PageLayout> error_view(const inspect::error::EvalError& error);

}  // namespace vesk::review::screens::log::advanced::error
