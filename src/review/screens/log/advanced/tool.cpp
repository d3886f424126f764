/*
 * Builds a tool's description view: one attribute view for description and options, a Parameters
 * label, then one nested attribute block per property of the parameter schema, made by
 * parameter_view. Missing schema fields show as empty values instead of being left out.
 */
#include "review/screens/log/advanced/tool.hpp"

#include <fmt/ranges.h>

#include <string>
#include <utility>
#include <vector>

#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/util.hpp"

namespace vesk::review::screens::log::advanced::tool {
namespace {

using common::attr_option;
using tuifw::StyledString;

// The texts joined with ", "; the empty text when absent.
std::string joined(const std::optional<std::vector<std::string>>& texts) {
  return texts ? fmt::to_string(fmt::join(*texts, ", ")) : std::string();
}

tuifw::BoxedView parameter_view(const std::string& name, const inspect::json::JSONSchema& schema) {
  std::vector<common::AttrEntry> lines{
      {"description", schema.description.value_or("")},
      {"type", schema.json_type.value_or("")},
      {"format", schema.format.value_or("")},
      {"default", common::text_form(schema.default_)},
      {"required", joined(schema.required)},
  };
  // The parameter name heads a nested block of its five lines, wrapped in its own attribute view.
  return common::into_attrs_view({common::nested_attrs_option(name, lines)});
}

}  // namespace

std::unique_ptr<tui::views::page_layout::PageLayout> tool_info_view(const inspect::tool::ToolInfo& tool) {
  auto page = std::make_unique<tui::views::page_layout::PageLayout>();
  page->add_child(common::into_attrs_view(std::vector<StyledString>{
      attr_option("description", tool.description),
      common::nested_attrs_option("options", tool.options),
  }));
  page->add_child(util::section_label("Parameters"));
  // Parameters appear in the iteration order of the properties map. With no properties, only the
  // label remains.
  for (const auto& [name, schema] : tool.parameters.properties) page->add_child(parameter_view(name, schema));
  return page;
}

}  // namespace vesk::review::screens::log::advanced::tool
