// Unstyled text split at line feeds, optionally wrapped to the width it is offered.
// Widths are counted in bytes, not display columns: the one view that does (its wrapping
// still breaks where tuifw/measure.hpp says).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tuifw/view.hpp"

namespace vesk::tui::views::plain_text {

using tuifw::Vec2;

class PlainTextView : public tuifw::View {
 public:
  PlainTextView(std::string_view text, bool wrap);

  const std::vector<std::string>& lines() const { return lines_; }
  const std::optional<std::vector<std::string>>& wrapped_lines() const { return wrapped_; }
  bool wrap() const { return wrap_; }

  void draw(const tuifw::Printer& printer) const override;
  bool needs_relayout() const override { return false; }
  Vec2 required_size(Vec2 constraint) override;

 private:
  std::vector<std::string> lines_;
  std::optional<std::vector<std::string>> wrapped_;
  Vec2 size_;
  Vec2 last_constraint_;
  // The wrapping before the current one, and the width it was made for.
  struct Wrapping {
    std::vector<std::string> lines;
    Vec2 size;
    std::size_t width = 0;
  };
  std::optional<Wrapping> previous_;
  bool wrap_;
};

}  // namespace vesk::tui::views::plain_text
