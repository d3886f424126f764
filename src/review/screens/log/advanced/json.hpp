// JSON values in full: texts, numbers, maps and lists, nested on white-on-black layers.
#pragma once

#include <memory>
#include <string>

#include "inspect/json/json.hpp"
#include "py/convert.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::json {

// The value on a layer of the text-block colours: a text (resolved through the attachments)
// or a scalar's text form as plain wrapped text; a map as json_map_view; a list as one value
// view per item, a blank line between items. Nested values sit on nested layers.
std::unique_ptr<tuifw::ColorLayer> json_value_view(const inspect::json::JsonValue& value,
                                                   const py::Map<std::string>& attachments);

// One entry per map entry: a scalar as an attribute line (a text as stored, an empty one as a
// pair of double quotes; null as "null"; an empty map or list as "{}" or "[]"); a non-empty map
// or list as its key alone, then its entries or item views indented by two cells.
std::unique_ptr<tui::views::page_layout::PageLayout> json_map_view(const inspect::json::JsonMap& map,
                                                                   const py::Map<std::string>& attachments);

}  // namespace vesk::review::screens::log::advanced::json
