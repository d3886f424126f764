// Unstyled text split at line feeds, optionally wrapped to the width it is offered.
// Widths are counted in bytes, not display columns: the one view that does (its wrapping
// still breaks where tuifw/measure.hpp says).
#pragma once

#include <memory>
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
  // The rows of the current wrapping; none before the view is first measured (or unwrapped).
  const std::vector<std::string>* wrapped_lines() const { return wrappings_ ? &wrappings_->current.lines : nullptr; }
  bool wrap() const { return wrap_; }

  void draw(const tuifw::Printer& printer) const override;
  bool needs_relayout() const override { return false; }
  Vec2 required_size(Vec2 constraint) override;

 private:
  // One wrapping: its rows, their size, and the width it was made for.
  struct Wrapping {
    std::vector<std::string> lines;
    Vec2 size;
    std::size_t width = 0;
  };
  // The current wrapping and the one before it. Made when the view is first measured, so a
  // view that is never shown (inside a closed section) holds no more than its lines.
  struct Wrappings {
    Wrapping current;
    std::optional<Wrapping> previous;
  };

  std::vector<std::string> lines_;
  Vec2 size_;  // of the lines unwrapped
  std::unique_ptr<Wrappings> wrappings_;
  bool wrap_;
};

}  // namespace vesk::tui::views::plain_text
