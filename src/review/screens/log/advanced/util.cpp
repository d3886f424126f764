#include "review/screens/log/advanced/util.hpp"

#include "review/screens/common/attrs.hpp"
#include "review/theme.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::util {

std::string resolve_attachment(std::string_view text, const Attachments& attachments) {
  constexpr std::string_view prefix = "attachment://";
  if (text.starts_with(prefix)) {
    auto found = attachments.find(std::string(text.substr(prefix.size())));
    if (found != attachments.end()) return found->second;
  }
  return std::string(text);
}

tuifw::BoxedView none_view() { return std::make_unique<tuifw::TextView>(common::placeholder("None")); }

tuifw::BoxedView text_block(std::string_view text) {
  return std::make_unique<tuifw::ColorLayer>(theme::text_block(),
                                             std::make_unique<tui::views::plain_text::PlainTextView>(text, true));
}

tuifw::BoxedView section_label(std::string_view text) {
  // The blank line is the text's own first row: one view where a padded heading would take two.
  return std::make_unique<tuifw::TextView>(tuifw::StyledString::styled("\n" + std::string(text), theme::label()));
}

tuifw::BoxedView dim_heading(std::string_view text) {
  return std::make_unique<tuifw::TextView>(tuifw::StyledString::styled(std::string(text), theme::label()));
}

}  // namespace vesk::review::screens::log::advanced::util
