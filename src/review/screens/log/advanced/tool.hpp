// The description of a tool offered to a model.
#pragma once

#include <memory>

#include "inspect/tool/tool.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::tool {

// The description and options, the heading "Parameters" (also without parameters), then one
// attribute block per parameter: description, type, format, default and required.
std::unique_ptr<tui::views::page_layout::PageLayout> tool_info_view(const inspect::tool::ToolInfo& tool);

}  // namespace vesk::review::screens::log::advanced::tool
