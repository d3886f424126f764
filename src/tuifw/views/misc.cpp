#include "tuifw/views/misc.hpp"

namespace vesk::tuifw {

void PaddedView::draw(const Printer& printer) const {
  const Margins m = margins();
  view_->draw(printer.offset(m.top_left()).shrinked({m.right, m.bottom}));
}

std::size_t SizeConstraint::available(std::size_t offered) const {
  switch (kind) {
    case Kind::Free:
    case Kind::Full: return offered;
    case Kind::AtMost: return std::min(offered, value);
    case Kind::Fixed: return value;
  }
  return offered;
}

std::size_t SizeConstraint::result(std::size_t offered, std::size_t child) const {
  switch (kind) {
    case Kind::Free: return child;
    case Kind::Full: return offered;
    case Kind::AtMost: return std::min(child, value);
    case Kind::Fixed: return value;
  }
  return child;
}

Vec2 ResizedView::required_size(Vec2 c) {
  Vec2 avail{w_.available(c.x), h_.available(c.y)};
  // A fixed or full axis does not need the child's answer, but the child may still want
  // to see the constraint (text wrapping).
  Vec2 child = view_->required_size(avail);
  return {w_.result(c.x, child.x), h_.result(c.y, child.y)};
}

}  // namespace vesk::tuifw
