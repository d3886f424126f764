// Cell geometry of the terminal UI: unsigned vectors whose subtraction stops at 0,
// rectangles, and the directions the focus can come from.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace vesk::tuifw {

// A pair of unsigned cell counts: x = columns, y = rows.
struct Vec2 {
  std::size_t x = 0;
  std::size_t y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(std::size_t x_, std::size_t y_) : x(x_), y(y_) {}

  static constexpr Vec2 zero() { return {0, 0}; }

  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  // Saturating: each axis stops at 0.
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x > b.x ? a.x - b.x : 0, a.y > b.y ? a.y - b.y : 0};
  }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }

  // True when both axes are <= (resp. <) the other's.
  constexpr bool fits_in(Vec2 o) const { return x <= o.x && y <= o.y; }
  constexpr bool strictly_less(Vec2 o) const { return x < o.x && y < o.y; }
  // True when either axis is smaller than the other's.
  constexpr bool any_less(Vec2 o) const { return x < o.x || y < o.y; }

  static constexpr Vec2 min(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
  static constexpr Vec2 max(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
};

inline std::ostream& operator<<(std::ostream& os, Vec2 v) {
  return os << "(" << v.x << ", " << v.y << ")";
}

// A rectangle given by its inclusive corners.
struct Rect {
  Vec2 top_left;
  Vec2 bottom_right;

  // The rectangle of `size` cells starting at `top_left`; an empty size still covers
  // the cell at top_left (the corners are inclusive).
  static constexpr Rect from_size(Vec2 top_left, Vec2 size) {
    return {top_left, top_left + (size - Vec2{1, 1})};
  }
  // The rectangle spanned by two corners given in any order.
  static constexpr Rect from_corners(Vec2 a, Vec2 b) {
    return {Vec2::min(a, b), Vec2::max(a, b)};
  }
  constexpr Vec2 size() const { return bottom_right - top_left + Vec2{1, 1}; }
  constexpr Rect moved(Vec2 by) const { return {top_left + by, bottom_right + by}; }
  constexpr bool contains(Vec2 p) const { return top_left.fits_in(p) && p.fits_in(bottom_right); }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "[" << r.top_left << "-" << r.bottom_right << "]";
}

// The side the focus comes from when a view is asked to take it. Absolute sides are
// up (from above), down (from below), left and right; relative ones front and back.
enum class Direction { None, Up, Down, Left, Right, Front, Back };

enum class Orientation { Horizontal, Vertical };

// The alignment of an item of width w in a space of width s.
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

constexpr std::size_t align_offset(HAlign a, std::size_t item, std::size_t space) {
  if (item > space) return 0;
  switch (a) {
    case HAlign::Left: return 0;
    case HAlign::Center: return (space - item) / 2;
    case HAlign::Right: return space - item;
  }
  return 0;
}
constexpr std::size_t align_offset(VAlign a, std::size_t item, std::size_t space) {
  return align_offset(a == VAlign::Top ? HAlign::Left : a == VAlign::Center ? HAlign::Center : HAlign::Right,
                      item, space);
}

}  // namespace vesk::tuifw
