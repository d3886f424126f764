/*
 * Shows a sample's target, which is either a text or a list of texts, as one styled text view.
 */
#include "review/screens/log/simplified/target.hpp"

#include <string>

#include "review/theme.hpp"

namespace vesk::review::screens::log::simplified::target {

namespace {

// A text needs no joining. This overload lets the visit below treat both alternatives alike.
std::string joined(const std::string& text) { return text; }

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A separator before every item but the first puts one blank row between items, so {"a","b"}
    // gives "a\n\nb".
    if (i) out += "\n\n";
    out += items[i];
  }
  return out;
}

}  // namespace

std::unique_ptr<tuifw::TextView> target_view(const inspect::log::Target& target) {
  std::string text = std::visit([](const auto& t) { return joined(t); },
                                static_cast<const inspect::log::Target::variant&>(target));
  // An empty result gets the dim placeholder. This happens for an empty text, an empty list, or a
  // list whose only item is empty.
  if (text.empty()) return std::make_unique<tuifw::TextView>(tuifw::StyledString::styled("<not specified>", theme::label()));
  return std::make_unique<tuifw::TextView>(tuifw::StyledString::styled(std::move(text), theme::target()));
}

}  // namespace vesk::review::screens::log::simplified::target
