// The scroll state that every scrollable view embeds: offsets, inner and viewport sizes,
// the size cache, the thumb grab, a scroll switch per axis and the follow mode.
#pragma once

#include <array>
#include <optional>

#include "tuifw/geometry.hpp"
#include "tuifw/printer.hpp"

namespace vesk::tui::view::scroll::core {

using tuifw::Rect;
using tuifw::Vec2;

enum class Axis { Horizontal, Vertical };
enum class FollowMode { Keep, Top, Bottom };

// A flag per axis.
struct XY {
  bool x = false;
  bool y = false;
  friend bool operator==(XY, XY) = default;
  bool any() const { return x || y; }
};

struct CacheAxis {
  std::size_t value = 0;     // the outer size of the last layout
  bool constrained = false;  // that size was at least the size the layout was given
  bool scrolling = false;    // the content scrolled on that axis
  // Whether a request for `r` on this axis can use the cached value.
  bool accepts(std::size_t r) const { return r == value || (r > value && !constrained); }
};

struct SizeCache {
  CacheAxis x, y;
  bool accepts(Vec2 r) const { return x.accepts(r.x) && y.accepts(r.y); }
};

struct ThumbGrab {
  Axis axis;
  std::size_t offset;  // the cell of the thumb held, counted from its start
};

class Core {
 public:
  Core() = default;

  // ---- state ---------------------------------------------------------------
  const std::optional<SizeCache>& size_cache() const { return size_cache_; }
  Vec2 inner_size() const { return inner_size_; }
  Vec2 offset() const { return offset_; }
  Vec2 viewport_size() const { return viewport_; }
  Vec2 scrollbar_gap() const { return gap_; }
  const std::optional<ThumbGrab>& thumb_grab() const { return grab_; }
  FollowMode follow_mode() const { return follow_; }
  XY enabled() const { return enabled_; }

  // Setting a switch clears the size cache.
  void set_scroll_x(bool on) { enabled_.x = on; size_cache_.reset(); }
  void set_scroll_y(bool on) { enabled_.y = on; size_cache_.reset(); }
  // Takes effect at the end of the next layout.
  void set_follow_mode(FollowMode m) { follow_ = m; }
  void set_offset(Vec2 o) { offset_ = o; }
  void clear_grab() { grab_.reset(); }
  bool needs_relayout() const { return !size_cache_.has_value(); }

  // ---- derived -------------------------------------------------------------
  // Whether the content is larger than the viewport on each axis.
  XY is_scrolling() const { return {inner_size_.x > viewport_.x, inner_size_.y > viewport_.y}; }
  // Columns taken by the vertical bar, rows by the horizontal one.
  Vec2 scrollbar_room() const;
  Vec2 max_offset() const { return inner_size_ - viewport_; }
  Rect visible_rect() const { return {offset_, offset_ + (viewport_ - Vec2{1, 1})}; }
  std::size_t thumb_length(Axis a) const;
  std::size_t thumb_steps(Axis a) const;
  std::size_t thumb_position(Axis a) const;
  std::size_t scrollbar_column() const;
  std::size_t scrollbar_row() const;

  // ---- operations ----------------------------------------------------------
  void scroll_to_bottom() { offset_.y = max_offset().y; }
  void scroll_to_right() { offset_.x = max_offset().x; }
  void scroll_to_rect(Rect r);
  // Draws the scrollbars and answers the printer the content draws with.
  tuifw::Printer sub_printer(const tuifw::Printer& printer) const;
  // Grabs a scrollbar at a press (position relative to the view); true when one was hit.
  bool start_drag(Vec2 p);
  // Moves the grabbed thumb to the position (relative to the view).
  void drag(Vec2 p);

  // Used by raw::layout.
  void set_layout(Vec2 inner, Vec2 viewport, SizeCache cache) {
    inner_size_ = inner;
    viewport_ = viewport;
    size_cache_ = cache;
  }
  FollowMode& follow_mode_ref() { return follow_; }

 private:
  std::optional<SizeCache> size_cache_;
  Vec2 inner_size_;
  Vec2 offset_;
  Vec2 viewport_;
  Vec2 gap_{1, 0};
  std::optional<ThumbGrab> grab_;
  FollowMode follow_ = FollowMode::Keep;
  XY enabled_{false, true};
};

}  // namespace vesk::tui::view::scroll::core
