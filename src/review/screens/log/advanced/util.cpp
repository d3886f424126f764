#include "review/screens/log/advanced/util.hpp"

#include "review/screens/common/attrs.hpp"
#include "review/theme.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::util {

std::string resolve_attachment(std::string_view text, const Attachments& attachments) {
  // "tc://" is how older logs wrote the same reference.
  for (std::string_view prefix : {std::string_view("attachment://"), std::string_view("tc://")}) {
    if (!text.starts_with(prefix)) continue;
    auto found = attachments.find(std::string(text.substr(prefix.size())));
    if (found != attachments.end()) return found->second;
  }
  return std::string(text);
}

tuifw::BoxedView none_view() { return std::make_unique<tuifw::TextView>(common::placeholder("None")); }

namespace {

// Wrapped plain text over its whole area in the text-block style: what a colour layer over a
// plain text view draws, in one view (a sample may hold thousands of text blocks).
class TextBlock : public tui::views::plain_text::PlainTextView {
 public:
  explicit TextBlock(std::string_view text) : PlainTextView(text, true) {}
  void draw(const tuifw::Printer& printer) const override {
    printer.with_style(theme::text_block(), [&](const tuifw::Printer& p) {
      p.clear();
      PlainTextView::draw(p);
    });
  }
};

}  // namespace

tuifw::BoxedView text_block(std::string_view text) { return std::make_unique<TextBlock>(text); }

tuifw::BoxedView section_label(std::string_view text) {
  // The blank line is the text's own first row: one view where a padded heading would take two.
  return std::make_unique<tuifw::TextView>(tuifw::StyledString::styled("\n" + std::string(text), theme::label()));
}

tuifw::BoxedView dim_heading(std::string_view text) {
  return std::make_unique<tuifw::TextView>(tuifw::StyledString::styled(std::string(text), theme::label()));
}

}  // namespace vesk::review::screens::log::advanced::util
