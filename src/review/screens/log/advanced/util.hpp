// Pieces that every view of the advanced page is made of: attachment references, the "None"
// placeholder, text blocks, section labels and dim headings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "py/convert.hpp"
#include "review/screens/common/attrs.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::util {

// A sample's attachments: attachment key to text.
using Attachments = py::Map<std::string>;

// Keeps alive the records a page is built from (the log), for the sections that make their
// bodies from them when first opened; none where the caller keeps the records alive for as
// long as the views live.
using Keep = std::shared_ptr<const void>;

// A record that a builder reads again when a section is first opened, long after the call: it
// keeps the record's address. It is made only from an lvalue, so a temporary does not compile,
// nor does a record converted on the way in (a `ModelEvent` passed where an `Event` is taken
// becomes a temporary `Event`).
template <class T>
class Ref {
 public:
  Ref(const T& record) : record_(&record) {}  // implicit, as a reference parameter is
  Ref(const T&&) = delete;

  const T& operator*() const { return *record_; }
  const T* operator->() const { return record_; }

 private:
  const T* record_;
};

// The attachment's text when `text` is "attachment://<key>" or the older "tc://<key>" and the key
// is known (the key may be empty); otherwise the text unchanged.
std::string resolve_attachment(std::string_view text, const Attachments& attachments);

// The word "None" in the placeholder style, in a text view.
tuifw::BoxedView none_view();

// A page layout with one child: the builder's view of the value, or "None" when it is absent.
template <class T, class Builder>
std::unique_ptr<tui::views::page_layout::PageLayout> view_or_none(const std::optional<T>& value, Builder&& build) {
  auto page = std::make_unique<tui::views::page_layout::PageLayout>();
  page->reserve(1);
  if (value) {
    page->add_child(build(*value));
  } else {
    page->add_child(none_view());
  }
  return page;
}

// The text form of a value marked "text or empty": its text when present, else the empty text
// (so the attribute line shows the name and a blank).
template <class T>
std::string text_or_empty(const std::optional<T>& value) {
  return value ? common::text_form(*value) : std::string();
}

// A free text: wrapped plain text (split at line feeds) on a dark-white-on-black area.
tuifw::BoxedView text_block(std::string_view text);

// A dim word with one blank line above it, naming the part that follows ("Input", "Result").
tuifw::BoxedView section_label(std::string_view text);

// A dim word in a text view, with no margin.
tuifw::BoxedView dim_heading(std::string_view text);

// The view with margins of l and r cells and t and b blank lines.
inline tuifw::BoxedView padded(std::size_t l, std::size_t r, std::size_t t, std::size_t b, tuifw::BoxedView view) {
  return tuifw::PaddedView::lrtb(l, r, t, b, std::move(view));
}

}  // namespace vesk::review::screens::log::advanced::util
