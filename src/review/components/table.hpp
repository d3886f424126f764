// A sortable table of items in columns: a rounded frame, one row of column titles under a
// rule, then one row per item with one selected row. Keys and the mouse move the selection,
// a press on a title sorts by that column, Enter or a double press activates the selected
// item. The rows scroll vertically through the scroll core.
#pragma once

#include <algorithm>
#include <chrono>
#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "review/theme.hpp"
#include "tui/printer_ext.hpp"
#include "tui/view/scroll.hpp"
#include "tuifw/fatal.hpp"
#include "tuifw/text.hpp"
#include "tuifw/view.hpp"

namespace vesk::review::components::table {

using tuifw::Vec2;

// What the table needs of a column key type C for items of type T; specialise it with:
//   static std::weak_ordering cmp(C key, const T& a, const T& b);  // the order in that column
//   static tuifw::StyledString fmt(C key, const T& item);           // the cell text
//   static bool descending_first(C key);  // the direction when it first becomes the sort column
template <class T, class C>
struct TableColExt;

// The identity text of an item, used to find the active item again after new items come in;
// specialise it with: static std::string id(const T& item);
template <class T>
struct TableItemId;

enum class Direction { Ascending, Descending };

template <class C>
struct TableCol {
  std::string title;
  // Set by compute_widths on each rows layout: the larger of the title length plus 2 and the
  // widest cell text; 0 until the first layout.
  std::size_t width = 0;
  C key;
};

template <class C>
struct Sort {
  Direction direction;
  C key;
  friend bool operator==(const Sort&, const Sort&) = default;
};

template <class T, class C>
class TableView : public tuifw::View {
 public:
  using Ext = TableColExt<T, C>;
  using OnSelect = std::function<tuifw::EventResult(const T&)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  TableView() = default;

  // ---- builders ------------------------------------------------------------
  TableView& col(C key, std::string title) {
    // Dropping the order makes needs_relayout true, so the next layout recomputes order, selection
    // and widths for the new column.
    columns_.push_back({std::move(title), 0, key});
    order_.reset();
    return *this;
  }
  TableView& empty_msg(tuifw::StyledString msg) {
    empty_msg_ = std::move(msg);
    order_.reset();
    return *this;
  }
  TableView& on_select(OnSelect cb) {
    on_select_ = std::move(cb);
    return *this;
  }
  // The clock of the double press (a monotonic one by default).
  TableView& clock(Clock now) {
    now_ = std::move(now);
    return *this;
  }

  // ---- operations ----------------------------------------------------------
  void set_items(std::vector<T> items) {
    // Row 0 is selected but no item yet, so selected() is null until the next layout, where
    // fix_selection maps row 0 to whichever item sorts first.
    items_ = std::move(items);
    order_.reset();
    selected_row_ = items_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    selected_item_.reset();
  }
  // The active item is the first one whose id equals `active`; with no match nothing is selected,
  // and the next layout falls back to row 0 when there are items.
  void set_items_with_active(std::vector<T> items, std::string_view active) {
    items_ = std::move(items);
    order_.reset();
    selected_row_.reset();
    selected_item_.reset();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (TableItemId<T>::id(items_[i]) == active) {
        selected_item_ = i;
        break;
      }
    }
  }
  const std::optional<Sort<C>>& sort() const { return sort_; }
  // Sets the direction outright, unlike a press on a title, which flips it or asks
  // descending_first.
  void set_sort(Direction d, C key) {
    sort_ = Sort<C>{d, key};
    order_.reset();
  }

  const std::vector<T>& items() const { return items_; }
  const std::vector<TableCol<C>>& columns() const { return columns_; }
  std::optional<std::size_t> selected_row() const { return selected_row_; }
  // The item in the selected row.
  const T* selected() const { return selected_item_ ? &items_[*selected_item_] : nullptr; }
  const std::optional<std::vector<std::size_t>>& order() const { return order_; }
  std::size_t page() const { return page_; }
  const tui::view::scroll::core::Core& core() const { return core_; }

  // ---- view ----------------------------------------------------------------
  void layout(Vec2 size) override {
    // Five rows are kept off the height for paging; at least one row is kept. Example: height 20
    // gives a page of 15, and a height of 5 or less gives 1.
    page_ = std::max<std::size_t>(size.y > 5 ? size.y - 5 : 0, 1);
    last_width_ = size.x;
    // Only after the order was dropped: re-sort, map the selection to its row, then scroll just
    // enough to show that row.
    if (!order_) {
      compute_order();
      fix_selection();
      if (selected_row_) {
        std::size_t c = *selected_row_, oy = core_.offset().y, v = core_.viewport_size().y;
        // Example: viewport 10 rows at offset 0 with row 14 selected gives offset 5, so row 14 is
        // the last visible one; an unsized viewport (0) puts the row at the top.
        if (c >= oy + v) {
          oy = v == 0 ? c : c + 1 - v;
        } else if (c < oy) {
          oy = c;
        }
        core_.set_offset({core_.offset().x, oy});
      }
    }
    Rows rows(*this);
    // The rows area leaves out the side borders (2 columns) and the top border, title row, rule
    // and bottom border (4 rows).
    tui::view::scroll::raw::layout(core_, size - Vec2{2, 4}, true, rows);
  }
  // The order is the only layout state tracked here, so every change that resets it forces a
  // layout.
  bool needs_relayout() const override { return !order_; }

  void draw(const tuifw::Printer& printer) const override {
    if (!order_) tuifw::fatal("table drawn before it was laid out");
    const Vec2 size = printer.size();
    const std::size_t W = size.x, H = size.y, n = order_->size();
    tui::printer_ext::print_box_rounded(printer, {0, 0}, size, false);
    // The rule under the title row, with tees into the frame, needs at least 2 columns and 3 rows.
    if (W >= 2 && H > 2) {
      printer.print({0, 2}, "├");
      printer.print_hline({1, 2}, W - 2, "─");
      printer.print({W - 1, 2}, "┤");
    }
    const auto seps = separators();
    // Header and column lines stay within columns 1 to W − 3.
    const tuifw::Printer inner = printer.cropped({W > 2 ? W - 2 : 0, H});
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      const auto& c = columns_[j];
      inner.with_effect(tuifw::Effect::Dim, [&](const tuifw::Printer& p) {
        // Titles start two columns after their separator; the sort arrow sits in the cell's last
        // column, "↓" for ascending.
        p.print({seps[j] + 2, 1}, c.title);
        if (sort_ && sort_->key == c.key)
          p.print({seps[j] + c.width + 1, 1}, sort_->direction == Direction::Ascending ? "↓" : "↑");
      });
      if (j + 1 < columns_.size()) {
        // Junctions of the separator line with the top border, the title row and the rule; without
        // rows the line ends at the rule.
        inner.print({seps[j + 1], 0}, "┬");
        inner.print({seps[j + 1], 1}, "│");
        inner.print({seps[j + 1], 2}, n > 0 ? "┼" : "┴");
      }
    }
    if (n == 0) {
      std::size_t mw = empty_msg_.width();
      // Centred in the inner width and below the rule. Example: width 42 and a 5-wide message give
      // x = (40 − 5) / 2 = 17.
      std::size_t x = W > 2 + mw ? (W - 2 - mw) / 2 : 0;
      std::size_t y = H > 5 ? (H - 5) / 2 : 0;
      printer.offset({1, 3}).print_styled({x, y}, empty_msg_);
      return;
    }
    const Rows rows(const_cast<TableView&>(*this));
    tui::view::scroll::raw::draw(core_, printer.offset({1, 3}).cropped(size - Vec2{2, 4}), rows);
    // Column lines continue below the last row down to the bottom border, where they end in "┴".
    // Example: height 10 with 3 rows draws "│" on rows 6 to 8 and "┴" on row 9.
    for (std::size_t j = 1; j < columns_.size(); ++j) {
      std::size_t below = H > n + 3 ? H - (n + 3) : 0;
      if (below >= 2) inner.print_vline({seps[j], n + 3}, below - 1, "│");
      if (H > 0) inner.print({seps[j], H - 1}, "┴");
    }
  }

  tuifw::EventResult on_event(const tuifw::Event& event) override {
    using tuifw::EventResult;
    if (event.is_mouse(tuifw::MouseKind::Press, tuifw::MouseButton::Left)) {
      // A left press on the title row sorts by the column under it; a press between columns there
      // is ignored and not passed to the rows.
      if (auto p = event.mouse_position(); p && p->y == 1) {
        if (auto k = column_at(p->x)) {
          const C key = columns_[*k].key;
          // Pressing the current sort column flips its direction; another column starts in the
          // direction its descending_first gives.
          if (sort_ && sort_->key == key) {
            sort_->direction = sort_->direction == Direction::Ascending ? Direction::Descending : Direction::Ascending;
          } else {
            sort_ = Sort<C>{Ext::descending_first(key) ? Direction::Descending : Direction::Ascending, key};
          }
          // The selected item is kept, so the next layout's fix_selection moves the selection to
          // that item's new row.
          order_.reset();
          return EventResult::consumed();
        }
        return EventResult::ignored();
      }
    }
    Rows rows(*this);
    // Row coordinates start at column 1, row 3 of the table, inside the frame and below the rule.
    return tui::view::scroll::raw::on_event(core_, event.relativized({1, 3}), rows);
  }

  tuifw::FocusResult take_focus(tuifw::Direction) override { return tuifw::EventResult::consumed(); }

 private:
  // The rows area: the content of the scroll core.
  struct Rows : tuifw::View {
    TableView& t;
    explicit Rows(TableView& table) : t(table) {}
    Vec2 required_size(Vec2 c) override {
      // At least one row tall; before the first sort the item count stands in for the row count.
      return {c.x, std::max<std::size_t>(t.order_ ? t.order_->size() : t.items_.size(), 1)};
    }
    // Widths are recomputed from every item's cell text at each rows layout.
    void layout(Vec2) override { t.compute_widths(); }
    bool needs_relayout() const override { return true; }
    void draw(const tuifw::Printer& p) const override { t.draw_rows(p); }
    tuifw::EventResult on_event(const tuifw::Event& e) override { return t.on_row_event(e); }
    tuifw::Rect important_area(Vec2 size) const override {
      // The selected row, or row 0 when nothing is selected, across the full width.
      return tuifw::Rect::from_size({0, t.selected_row_.value_or(0)}, {std::max<std::size_t>(size.x, 1), 1});
    }
  };

  // s(j): the separator before column j (s(0) = 0).
  std::vector<std::size_t> separators() const {
    // Each column adds its width plus 3: a blank, the text, a column for "…" and its right
    // separator. Example: widths 5 and 7 give 0, 8, 18.
    std::vector<std::size_t> s{0};
    for (const auto& c : columns_) s.push_back(s.back() + c.width + 3);
    return s;
  }

  std::optional<std::size_t> column_at(std::size_t x) const {
    const auto s = separators();
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      // A column answers from just after its left separator to just before its right one; the last
      // reaches the column before the right border. Example: widths 5 and 7 at table width 40 give
      // columns 1–7 and 9–38.
      std::size_t end = j + 1 == columns_.size() ? (last_width_ > 2 ? last_width_ - 2 : 0) : s[j] + columns_[j].width + 2;
      if (s[j] + 1 <= x && x <= end) return j;
    }
    return std::nullopt;
  }

  void compute_order() {
    std::vector<std::size_t> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (sort_) {
      const Sort<C> s = *sort_;
      // Sorting indices keeps items_ in place; the stable sort and the strict test in both
      // directions keep equal items in input order even when descending.
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        auto r = Ext::cmp(s.key, items_[a], items_[b]);
        return s.direction == Direction::Ascending ? r < 0 : r > 0;
      });
    }
    order_ = std::move(order);
  }

  // The selected item wins: if it is still among the rows its row follows it. Otherwise the row is
  // clamped to the last row (row 7 of 5 rows becomes row 4) and takes that row's item; with no
  // rows the item is cleared and the row left as it was; with no row but some rows, row 0 is
  // chosen.
  void fix_selection() {
    const std::size_t n = order_->size();
    if (selected_item_) {
      auto it = std::find(order_->begin(), order_->end(), *selected_item_);
      if (it != order_->end()) {
        selected_row_ = static_cast<std::size_t>(it - order_->begin());
        return;
      }
      selected_item_.reset();
    }
    if (selected_row_ && n > 0) {
      selected_row_ = std::min(*selected_row_, n - 1);
      selected_item_ = (*order_)[*selected_row_];
    } else if (selected_row_) {
      selected_item_.reset();
    } else if (n > 0) {
      selected_row_ = 0;
      selected_item_ = (*order_)[0];
    }
  }

  void compute_widths() {
    for (auto& c : columns_) {
      // Two columns beyond the title leave a blank and the sort arrow. Example: "Name" gives at
      // least 6, the arrow landing two columns after the title's end.
      c.width = c.title.size() + 2;
      for (const auto& item : items_) c.width = std::max(c.width, Ext::fmt(c.key, item).width());
    }
  }

  // Every row is drawn; the scroll core's printer decides what shows. The selected row is filled
  // across the content width in a blue background.
  void draw_rows(const tuifw::Printer& printer) const {
    const std::size_t cw = printer.size().x;
    for (std::size_t r = 0; r < order_->size(); ++r) {
      const T& item = items_[(*order_)[r]];
      auto row = [&](const tuifw::Printer& p) {
        if (selected_row_ == r) p.fill({0, r}, {cw, 1});
        std::size_t x = 0;
        for (std::size_t j = 0; j < columns_.size(); ++j) {
          const auto& c = columns_[j];
          const auto text = Ext::fmt(c.key, item);
          // Cell text is cropped to the column width, and text wider than it gets "…" in the
          // column just after the cell.
          p.offset({x + 1, r}).cropped({c.width, 1}).print_styled({0, 0}, text);
          if (text.width() > c.width) p.print({x + 1 + c.width, r}, "…");
          if (j + 1 < columns_.size()) p.print({x + c.width + 2, r}, "│");
          x += c.width + 3;
        }
      };
      if (selected_row_ == r) {
        printer.with_color(theme::bg(tuifw::Color::dark(tuifw::BaseColor::Blue)), row);
      } else {
        row(printer);
      }
    }
  }

  // Keeps row and item in step; needs a computed order and a row below its size.
  void select(std::size_t row) {
    selected_row_ = row;
    selected_item_ = (*order_)[row];
  }

  tuifw::EventResult on_row_event(const tuifw::Event& e) {
    using tuifw::EventResult;
    using tuifw::Key;
    const bool is_move = e.is_key(Key::Up) || e.is_key(Key::Down) || e.is_key(Key::PageUp) || e.is_key(Key::PageDown);
    if (e.is_key(Key::Enter)) {
      if (on_select_ && selected_item_) return on_select_(items_[*selected_item_]);
      return EventResult::consumed();
    }
    if (is_move) {
      if (!order_ || order_->empty()) return EventResult::consumed();
      const std::size_t n = order_->size(), cur = selected_row_.value_or(0);
      // Moves are clamped to the first and last rows. Example: at row 3 with 10 rows and a page of
      // 15, PageUp goes to row 0 and PageDown to row 9.
      if (e.is_key(Key::Up)) select(cur > 0 ? cur - 1 : 0);
      if (e.is_key(Key::Down)) select(std::min(cur + 1, n - 1));
      if (e.is_key(Key::PageUp)) select(cur > page_ ? cur - page_ : 0);
      if (e.is_key(Key::PageDown)) select(std::min(cur + page_, n - 1));
      return EventResult::consumed();
    }
    if (e.is_mouse(tuifw::MouseKind::Press, tuifw::MouseButton::Left)) {
      // The earlier press is taken and cleared at every press, so after a double press fires a
      // third quick press only starts a new pair.
      auto last = std::exchange(last_press_, std::nullopt);
      auto p = e.mouse_position();
      if (!p || !order_ || p->y >= order_->size()) return EventResult::consumed();
      const std::size_t r = p->y;
      select(r);
      const auto now = now_();
      // A second press on the same row at most 499 ms after the first, and not earlier on the
      // clock, activates that row's item. Example: presses at 0 and 300 ms activate; a second at
      // 600 ms counts as a new first press.
      if (last && last->first == r && now >= last->second &&
          std::chrono::duration_cast<std::chrono::milliseconds>(now - last->second).count() <= 499) {
        if (on_select_) return on_select_(items_[(*order_)[r]]);
        return EventResult::consumed();
      }
      last_press_ = std::make_pair(r, now);
      return EventResult::consumed();
    }
    return EventResult::ignored();
  }

  std::vector<TableCol<C>> columns_;
  std::vector<T> items_;
  // Item indices in display order; none means the table needs a layout.
  std::optional<std::vector<std::size_t>> order_;
  // A position in the order, whereas selected_item_ is an index into items_.
  std::optional<std::size_t> selected_row_;
  std::optional<std::size_t> selected_item_;
  std::optional<Sort<C>> sort_;
  tuifw::StyledString empty_msg_ = tuifw::StyledString::styled("Empty", tuifw::Effect::Dim | tuifw::Effect::Italic);
  OnSelect on_select_;
  // The row and time of a press that may become the first of a double press.
  std::optional<std::pair<std::size_t, std::chrono::steady_clock::time_point>> last_press_;
  std::size_t page_ = 1;
  // The width at the last layout, used for the last column's press range.
  std::size_t last_width_ = 0;
  tui::view::scroll::core::Core core_;
  Clock now_ = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace vesk::review::components::table
