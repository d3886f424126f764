/*
 * Renders JSON values as views. json_value_view visits a value's variant into a value_body
 * overload and puts the result on a text-block colour layer. json_map_view visits each entry into
 * an add_entry overload that feeds an Entries collector. Maps and lists recurse through these two
 * functions, lists through items_view. Entries queues scalar lines, so it must flush before any
 * nested child and once at the end, or pending lines land out of order or are dropped.
 */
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
  // Each item goes back through json_value_view, so a list inside a list gets its own colour
  // layer.
  for (std::size_t i = 0; i < items.size(); ++i)
    page->add_child(PaddedView::lrtb(0, 0, i == 0 ? 0 : 1, 0, json_value_view(items[i], attachments)));
  return page;
}

// ---- a value on its own ------------------------------------------------------------------

tuifw::BoxedView value_body(std::monostate, const Attachments&) { return plain("null"); }
// Only a top-level text value is resolved. Texts inside map entries are passed on as stored.
tuifw::BoxedView value_body(const std::string& text, const Attachments& attachments) {
  return plain(util::resolve_attachment(text, attachments));
}
tuifw::BoxedView value_body(std::int64_t n, const Attachments&) { return plain(common::text_form(n)); }
tuifw::BoxedView value_body(double x, const Attachments&) { return plain(common::text_form(x)); }
tuifw::BoxedView value_body(bool b, const Attachments&) { return plain(common::text_form(b)); }
tuifw::BoxedView value_body(const py::Shared<JsonMap>& map, const Attachments& attachments) {
  return json_map_view(*map, attachments);
}
tuifw::BoxedView value_body(const py::Shared<JsonList>& items, const Attachments& attachments) {
  return items_view(*items, attachments);
}

// ---- one entry of a map ------------------------------------------------------------------

// The views of a map's entries, added to a page. Consecutive entries shown as attribute lines
// share one attribute view: it shows the same rows as a view per entry, at a fraction of the
// memory. `flush` adds the lines still pending.
class Entries {
 public:
  explicit Entries(PageLayout& page) : page_(page) {}

  // The line is only queued. It reaches the page at the next flush.
  void line(const std::string& key, std::string value) { lines_.push_back(common::attr_option(key, value)); }
  // The key alone on its row, then the view two columns in.
  void nested(const std::string& key, tuifw::BoxedView view) {
    // Flushing first keeps the queued scalar lines above this key, which keeps the map's entry
    // order.
    flush();
    page_.add_child(std::make_unique<tuifw::TextView>(tuifw::StyledString::styled(key, theme::attr_name())));
    page_.add_child(PaddedView::lrtb(2, 0, 0, 0, std::move(view)));
  }
  void flush() {
    if (lines_.empty()) return;
    page_.add_child(common::into_attrs_view(std::move(lines_)));
    lines_.clear();
  }

 private:
  PageLayout& page_;
  std::vector<tuifw::StyledString> lines_;
};

void add_entry(Entries& out, const std::string& key, std::monostate, const Attachments&) { out.line(key, "null"); }
void add_entry(Entries& out, const std::string& key, const std::string& text, const Attachments&) {
  // An empty text would show as a blank value, so it is written as a pair of double quotes. Unlike
  // value_body, this does not resolve the text through attachments.
  out.line(key, text.empty() ? "\"\"" : text);
}
void add_entry(Entries& out, const std::string& key, std::int64_t n, const Attachments&) {
  out.line(key, common::text_form(n));
}
void add_entry(Entries& out, const std::string& key, double x, const Attachments&) {
  out.line(key, common::text_form(x));
}
void add_entry(Entries& out, const std::string& key, bool b, const Attachments&) {
  out.line(key, common::text_form(b));
}
void add_entry(Entries& out, const std::string& key, const py::Shared<JsonMap>& map, const Attachments& attachments) {
  // An empty container stays an inline attribute line, so it joins the current run of lines
  // instead of breaking it with a nested block.
  if (map->empty()) return out.line(key, "{}");
  out.nested(key, json_map_view(*map, attachments));
}
void add_entry(Entries& out, const std::string& key, const py::Shared<JsonList>& items,
               const Attachments& attachments) {
  if (items->empty()) return out.line(key, "[]");
  out.nested(key, items_view(*items, attachments));
}

}  // namespace

std::unique_ptr<tuifw::ColorLayer> json_value_view(const JsonValue& value, const Attachments& attachments) {
  auto page = std::make_unique<PageLayout>();
  // The cast to the underlying variant lets std::visit dispatch on JsonValue.
  page->add_child(std::visit([&](const auto& v) { return value_body(v, attachments); },
                             static_cast<const JsonValue::variant&>(value)));
  return std::make_unique<tuifw::ColorLayer>(theme::text_block(), std::move(page));
}

std::unique_ptr<PageLayout> json_map_view(const JsonMap& map, const Attachments& attachments) {
  auto page = std::make_unique<PageLayout>();
  Entries entries(*page);
  for (const auto& [key, value] : map)
    std::visit([&](const auto& v) { add_entry(entries, key, v, attachments); },
               static_cast<const JsonValue::variant&>(value));
  // Trailing scalar entries are still queued until this flush. An empty map flushes nothing and
  // gives an empty page.
  entries.flush();
  return page;
}

}  // namespace vesk::review::screens::log::advanced::json
