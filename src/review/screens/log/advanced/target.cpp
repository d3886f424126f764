/*
 * Shows a sample's target as one text block, or as None when is_blank_target finds only empty
 * text. The blank check runs before any joining.
 */
#include "review/screens/log/advanced/target.hpp"

#include <fmt/ranges.h>

#include <optional>
#include <string>

#include "review/screens/log/advanced/util.hpp"

namespace vesk::review::screens::log::advanced::target {
namespace {

std::string target_text(const std::string& text) { return text; }

std::string target_text(const std::vector<std::string>& texts) { return fmt::to_string(fmt::join(texts, "\n\n")); }

// Only a list of empty texts joins into separators alone.
bool is_blank_target(const inspect::log::Target& target) {
  if (const auto* texts = std::get_if<std::vector<std::string>>(&target)) {
    for (const auto& t : *texts)
      if (!t.empty()) return false;
    return true;
  }
  // The target is not a list, so the variant holds the single text, and an empty one counts as
  // blank.
  return std::get<std::string>(target).empty();
}

}  // namespace

std::unique_ptr<tui::views::page_layout::PageLayout> target_view(const inspect::log::Target& target) {
  std::optional<std::string> text;
  // text stays unset for a blank target, and view_or_none turns that into the None placeholder.
  // For example, {"", ""} gives None, while {"", "a"} gives a block holding "\n\na".
  if (!is_blank_target(target)) text = std::visit([](const auto& form) { return target_text(form); }, target);
  return util::view_or_none(text, [](const std::string& t) { return util::text_block(t); });
}

}  // namespace vesk::review::screens::log::advanced::target
