#include "review/screens/log/advanced/json.hpp"

#include <vector>

#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "review/theme.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::json {
namespace {

using inspect::json::JsonList;
using inspect::json::JsonMap;
using inspect::json::JsonValue;
using tui::views::page_layout::PageLayout;
using tuifw::PaddedView;
using util::Attachments;

tuifw::BoxedView plain(std::string_view text) {
  return std::make_unique<tui::views::plain_text::PlainTextView>(text, true);
}

// Item views, a blank line between consecutive ones.
std::unique_ptr<PageLayout> items_view(const JsonList& items, const Attachments& attachments) {
  auto page = std::make_unique<PageLayout>();
  for (std::size_t i = 0; i < items.size(); ++i)
    page->add_child(PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0, json_value_view(items[i], attachments)));
  return page;
}

// ---- a value on its own ------------------------------------------------------------------

tuifw::BoxedView value_body(std::monostate, const Attachments&) { return plain("null"); }
tuifw::BoxedView value_body(const std::string& text, const Attachments& attachments) {
  return plain(util::resolve_attachment(text, attachments));
}
tuifw::BoxedView value_body(std::int64_t n, const Attachments&) { return plain(common::text_form(n)); }
tuifw::BoxedView value_body(double x, const Attachments&) { return plain(common::text_form(x)); }
tuifw::BoxedView value_body(bool b, const Attachments&) { return plain(common::text_form(b)); }
tuifw::BoxedView value_body(const JsonMap& map, const Attachments& attachments) {
  return json_map_view(map, attachments);
}
tuifw::BoxedView value_body(const JsonList& items, const Attachments& attachments) {
  return items_view(items, attachments);
}

// ---- one entry of a map ------------------------------------------------------------------

void add_line(PageLayout& page, const std::string& key, std::string value) {
  page.add_child(common::into_attrs_view({common::attr_option(key, value)}));
}

void add_key(PageLayout& page, const std::string& key) {
  page.add_child(std::make_unique<tuifw::TextView>(tuifw::StyledString::styled(key, theme::attr_name())));
}

void add_entry(PageLayout& page, const std::string& key, std::monostate, const Attachments&) {
  add_line(page, key, "null");
}
void add_entry(PageLayout& page, const std::string& key, const std::string& text, const Attachments&) {
  add_line(page, key, text.empty() ? "\"\"" : text);
}
void add_entry(PageLayout& page, const std::string& key, std::int64_t n, const Attachments&) {
  add_line(page, key, common::text_form(n));
}
void add_entry(PageLayout& page, const std::string& key, double x, const Attachments&) {
  add_line(page, key, common::text_form(x));
}
void add_entry(PageLayout& page, const std::string& key, bool b, const Attachments&) {
  add_line(page, key, common::text_form(b));
}
void add_entry(PageLayout& page, const std::string& key, const JsonMap& map, const Attachments& attachments) {
  if (map.empty()) return add_line(page, key, "{}");
  add_key(page, key);
  page.add_child(PaddedView::lrtb(2, 0, 0, 0, json_map_view(map, attachments)));
}
void add_entry(PageLayout& page, const std::string& key, const JsonList& items, const Attachments& attachments) {
  if (items.empty()) return add_line(page, key, "[]");
  add_key(page, key);
  page.add_child(PaddedView::lrtb(2, 0, 0, 0, items_view(items, attachments)));
}

}  // namespace

std::unique_ptr<tuifw::ColorLayer> json_value_view(const JsonValue& value, const Attachments& attachments) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(std::visit([&](const auto& v) { return value_body(v, attachments); },
                             static_cast<const JsonValue::variant&>(value)));
  return std::make_unique<tuifw::ColorLayer>(theme::text_block(), std::move(page));
}

std::unique_ptr<PageLayout> json_map_view(const JsonMap& map, const Attachments& attachments) {
  auto page = std::make_unique<PageLayout>();
  for (const auto& [key, value] : map)
    std::visit([&](const auto& v) { add_entry(*page, key, v, attachments); },
               static_cast<const JsonValue::variant&>(value));
  return page;
}

}  // namespace vesk::review::screens::log::advanced::json
