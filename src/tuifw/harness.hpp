// An in-memory back end for tests: a UI root over a grid of a fixed size. Events are
// injected, callbacks run, and the screen is read back as text and styles, so views can be
// tested without a terminal.
#pragma once

#include <optional>
#include <string>

#include "tuifw/grid.hpp"
#include "tuifw/root.hpp"

namespace vesk::tuifw {

class Harness {
 public:
  explicit Harness(Vec2 size = {80, 24});

  Root& root() { return root_; }
  // Runs queued callbacks, then lays out and draws every layer.
  void render();
  // Dispatches an event (running its callback), then renders.
  void send(const Event& e);
  void key(Key k, Mods m = {}) { send(Event::key_event(k, m)); }
  void chars(std::string_view text);
  void press(Vec2 at, MouseButton b = MouseButton::Left) { send(Event::mouse_event(MouseKind::Press, at, b)); }
  void release(Vec2 at, MouseButton b = MouseButton::Left) { send(Event::mouse_event(MouseKind::Release, at, b)); }
  void click(Vec2 at) { press(at); release(at); }

  const Grid& grid() const { return grid_; }
  // Row y as text, trailing blanks removed.
  std::string row(std::size_t y) const;
  // All rows joined by line feeds, trailing blanks of each row and trailing empty rows removed.
  std::string screen() const;
  const CellStyle& style_at(Vec2 p) const { return grid_.at(p).style; }
  // The first position of a text on the screen (by cells), if shown.
  std::optional<Vec2> find(std::string_view text) const;

 private:
  Root root_;
  Grid grid_;
};

// Lays a single view out at `size` and draws it into a fresh grid (focused printer).
Grid draw_view(View& view, Vec2 size, bool focused = true, const Theme& theme = Theme::terminal_default());
std::string grid_text(const Grid& grid);

}  // namespace vesk::tuifw
