// Unstyled text split at line feeds, optionally wrapped to the width it is offered.
// Widths are counted in bytes, not display columns: the one view that does (its wrapping
// still breaks where tuifw/measure.hpp says).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tuifw/view.hpp"

namespace vesk::tui::views::plain_text {

using tuifw::Vec2;

class PlainTextView : public tuifw::View {
 public:
  PlainTextView(std::string_view text, bool wrap);

  std::size_t line_count() const { return breaks_.size() + 1; }
  // Line i (below line_count()), without its line feed.
  std::string_view line(std::size_t i) const;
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
  // view that is never shown (inside a closed section) holds no more than its text.
  struct Wrappings {
    Wrapping current;
    std::optional<Wrapping> previous;
  };

  std::string text_;                 // line feeds included
  std::vector<std::size_t> breaks_;  // where its line feeds are
  std::size_t width_ = 0;            // of the longest line
  std::unique_ptr<Wrappings> wrappings_;
  bool wrap_;
};

}  // namespace vesk::tui::views::plain_text
