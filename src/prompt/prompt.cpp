/*
 * Draws interactive prompts on standard error. Intro, outro and log lines are written once. Text
 * input, single and multiple selection, and yes/no confirmation each pair a render lambda with a
 * key-handling lambda and hand both to the shared `run` loop. `run` opens raw input and redraws
 * the frame from the current State (active, error, submit or cancel). It feeds each key to the
 * handler, which edits state captured by reference and returns Continue or Submit, or sets a
 * problem that becomes the error State. Escape or Ctrl-C draws the cancel state and returns an
 * Interrupted I/O error. Selections show a window of items sized from the terminal's rows.
 */
#include "prompt/prompt.hpp"

#include <algorithm>
#include <optional>

#include "prompt/terminal.hpp"
#include "prompt/theme.hpp"
#include "term/style.hpp"
#include "tuifw/measure.hpp"
#include "util/util.hpp"

namespace vesk::prompt {

namespace {

using detail::Key;
using detail::RawInput;
using K = Key::Kind;
using term::Color;

// DEC private mode 25 controls whether the terminal shows the cursor.
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view show_cursor = "\x1b[?25h";

// Counts newline characters, so a last line without one is not counted.
std::size_t line_count(const std::string& text) {
  std::size_t n = 0;
  for (char c : text)
    if (c == '\n') ++n;
  return n;
}

// "│  " in the bar colour of the state.
std::string gutter(const Theme& theme, const State& state) {
  return theme.bar_color(state).paint(bar()) + "  ";
}

// The column where typed text starts: the bar's display width plus the two spaces that `gutter`
// adds.
std::size_t gutter_width() { return tuifw::display_width(bar()) + 2; }

error::Status cancelled() {
  return Error::io(error::IoError::custom(error::IoKind::Interrupted, "operation interrupted"));
}

// What one key does to a prompt.
enum class Outcome { Continue, Submit, Cancel };

// Runs the key loop of a prompt: draws `render(state)` and feeds keys to `handle` until it
// submits or cancels, then draws the final state.
template <class Render, class Handle>
error::Status run(bool cursor_visible, Render render, Handle handle) {
  auto input = VESK_TRY(RawInput::open());
  detail::Frame frame;
  if (!cursor_visible) VESK_TRY(detail::write_stderr(hide_cursor));
  // Once the cursor has been hidden, this guard shows it again on every way out of `run`,
  // including the early returns from VESK_TRY; the result of that write is ignored.
  struct ShowCursor {
    bool active;
    ~ShowCursor() {
      if (active) (void)detail::write_stderr(show_cursor);
    }
  } restore{!cursor_visible};
  State state = State::active();
  while (true) {
    // Keys typed ahead or pasted are taken in before drawing again.
    if (!input->pending()) {
      // `render` returns the frame text and an optional (row, column) for the cursor; the position
      // is dropped when the cursor is hidden.
      auto [text, cursor] = render(state);
      VESK_TRY(frame.draw(text, cursor_visible ? cursor : std::nullopt));
    }
    auto key = VESK_TRY(input->read_key());
    // Cancellation is checked before the handler sees the key, so no prompt can give Escape or
    // Ctrl-C another meaning.
    if (key.kind == K::Escape || key.kind == K::CtrlC) {
      auto final = render(State::cancel());
      VESK_TRY(frame.draw(final.first, std::nullopt));
      return cancelled();
    }
    std::optional<std::string> problem;
    Outcome out = handle(key, problem);
    // A problem keeps the prompt open and draws the error state with the message; the next key
    // that raises no problem returns it to active.
    if (problem) {
      state = State::failed(*problem);
      continue;
    }
    state = State::active();
    if (out == Outcome::Submit) {
      // The submitted state is the last frame drawn, with no cursor; the caller then reads the
      // result from the captured state.
      auto final = render(State::submit());
      return frame.draw(final.first, std::nullopt);
    }
  }
}

using Cursor = std::optional<std::pair<std::size_t, std::size_t>>;

// How many items of a selection fit on the terminal under `header`, leaving room for the
// footer and a line above, so that the whole prompt can be drawn again in place.
std::size_t item_room(const std::string& header) {
  // Example: with 24 rows and a 2-line header, used is 4 and 24 > 7, so 20 items fit. With 6 rows,
  // 6 is not greater than 7, so room falls back to 3.
  std::size_t rows = detail::stderr_rows();
  std::size_t used = line_count(header) + 2;
  return rows > used + 3 ? rows - used : 3;
}

// " (hint)" dimmed, for the item under the cursor when it has a hint; else nothing.
std::string item_hint(const ItemText& item, bool active) {
  if (!active || item.hint.empty()) return {};
  return " " + Text(term::dim(), "(" + item.hint + ")").shown();
}

// The columns that `text` takes once shown.
std::size_t shown_width(std::string_view text) { return tuifw::display_width(shown(text)); }

// The longest leading run of whole graphemes of `text` that takes at most `width` columns
// once shown.
std::string_view take_shown_width(std::string_view text, std::size_t width) {
  // Stops at the first grapheme that would pass the width, so a wide character straddling the
  // limit is left out. With width 3, "ab漢" gives "ab": the running widths are 1, 2, then 4.
  std::size_t used = 0, bytes = 0;
  for (const auto& g : tuifw::graphemes(text)) {
    used += shown_width(g.text);
    if (used > width) break;
    bytes += g.text.size();
  }
  return text.substr(0, bytes);
}

// Moves `cur` among `count` items for the arrow keys, Tab, "k" and "j", wrapping round at
// both ends; false for any other key.
bool move_in_list(const Key& key, std::size_t& cur, std::size_t count) {
  // Both neighbours are worked out before the switch. With count 3, cur 0 gives prev 2 and next 1,
  // and cur 2 gives next 0.
  const std::size_t prev = cur == 0 ? count - 1 : cur - 1;
  const std::size_t next = cur + 1 == count ? 0 : cur + 1;
  switch (key.kind) {
    case K::Up:
    case K::Left: cur = prev; return true;
    case K::Down:
    case K::Right:
    case K::Tab: cur = next; return true;
    case K::Char:
      // "k" moves up and "j" moves down; any other character returns false and is left to the
      // caller.
      if (key.text == "k") cur = prev;
      else if (key.text == "j") cur = next;
      else return false;
      return true;
    default: return false;
  }
}

}  // namespace

error::Status intro(const Text& title) {
  ThemeRef theme;
  return detail::write_stderr(theme->format_intro(title.shown()));
}

error::Status outro(const Text& message) {
  ThemeRef theme;
  return detail::write_stderr(theme->format_outro(message.shown()));
}

error::Status outro_cancel(const Text& message) {
  ThemeRef theme;
  return detail::write_stderr(theme->format_outro_cancel(message.shown()));
}

// term::glyph picks between the symbol and its plain-text alternative; only the marker and its
// colour differ among step, info, remark and error.
error::Status step(const Text& message) {
  ThemeRef theme;
  return detail::write_stderr(
      theme->format_log(message.shown(), term::fg(Color::Green).paint(term::glyph("◇", "o"))));
}

error::Status info(const Text& message) {
  ThemeRef theme;
  return detail::write_stderr(
      theme->format_log(message.shown(), term::fg(Color::Blue).paint(term::glyph("●", "*"))));
}

error::Status remark(const Text& message) {
  ThemeRef theme;
  return detail::write_stderr(
      theme->format_log(message.shown(), term::bright(Color::Black).paint(term::glyph("├", "+"))));
}

error::Status error(const Text& message) {
  ThemeRef theme;
  return detail::write_stderr(
      theme->format_log(message.shown(), term::fg(Color::Red).paint(term::glyph("▲", "!"))));
}

// ---- text input --------------------------------------------------------------------

Result<std::string> Input::interact() {
  // The buffer starts as the default text, with the cursor after it. The moves below keep `pos` on
  // grapheme boundaries.
  std::string buffer = default_;
  std::size_t pos = buffer.size();  // byte offset of the cursor

  auto render = [&](const State& state) -> std::pair<std::string, Cursor> {
    ThemeRef theme;
    std::string text = theme->format_header(state, prompt_.shown());
    const std::size_t top = line_count(text);
    Cursor cursor;
    const bool editing = state.is(State::Kind::Active) || state.is(State::Kind::Error);
    // The placeholder shows only while an empty buffer is being edited; the cursor then sits at
    // the start of its first line.
    if (buffer.empty() && editing && !placeholder_.empty()) {
      for (const auto& line : util::split_lines(placeholder_))
        text += gutter(*theme, state) + Text(theme->placeholder_style(state), line).shown() + "\n";
      cursor = {top, gutter_width()};
    } else {
      auto lines = util::split_lines(buffer);
      // The cursor's line and column.
      std::size_t cline = 0, line_start = 0;
      // Counts the newlines before `pos` to find the cursor's row and the start of its line. For
      // "ab\ncd" with pos 4, cline is 1, line_start is 3, and the column is gutter_width() plus
      // the width of "c".
      for (std::size_t i = 0; i < pos; ++i)
        if (buffer[i] == '\n') {
          ++cline;
          line_start = i + 1;
        }
      cursor = {top + cline,
                gutter_width() + shown_width(std::string_view(buffer).substr(line_start, pos - line_start))};
      auto style = theme->input_style(state);
      for (const auto& line : lines) {
        std::string g = gutter(*theme, state);
        // In the submit and cancel states an empty line gets the bar alone, with no trailing
        // spaces.
        if (line.empty() && !editing) g = theme->bar_color(state).paint(bar());
        text += g + Text(style, line).shown() + "\n";
      }
    }
    std::string hint = multiline_ && editing ? "Ctrl-D to submit" : "";
    text += theme->format_footer_with_message(state, hint);
    return {text, cursor};
  };

  // Byte offsets of the starts of the graphemes around the cursor.
  auto prev_boundary = [&](std::size_t at) {
    std::size_t last = 0;
    for (const auto& g : tuifw::graphemes(std::string_view(buffer).substr(0, at)))
      last = static_cast<std::size_t>(g.text.data() - buffer.data());
    return last;
  };
  // At the end of the buffer there is no grapheme, and `at` is returned unchanged.
  auto next_boundary = [&](std::size_t at) {
    auto gs = tuifw::graphemes(std::string_view(buffer).substr(at));
    return gs.empty() ? at : at + gs.front().text.size();
  };
  // Returns the start of the line holding `at` and the offset of its newline, or the buffer's end.
  // For "ab\ncd": at 3 gives (3,5), at 2 gives (0,2). A position just after a newline belongs to
  // the next line.
  auto line_bounds = [&](std::size_t at) {
    std::size_t s = buffer.rfind('\n', at == 0 ? std::string::npos : at - 1);
    s = (s == std::string::npos || at == 0) ? 0 : s + 1;
    if (at > 0 && buffer[at - 1] == '\n') s = at;
    std::size_t e = buffer.find('\n', at);
    if (e == std::string::npos) e = buffer.size();
    return std::pair{s, e};
  };
  // Moves the cursor one line up or down, keeping its column as far as the line allows.
  auto vertical = [&](bool up) {
    // For "abcd\nxy": Down from pos 4 (column 4) cuts "xy" to width 4 and lands at 7. Up from pos
    // 7 (column 2) cuts "abcd" to width 2 and lands at 2.
    auto [s, e] = line_bounds(pos);
    std::size_t col = shown_width(std::string_view(buffer).substr(s, pos - s));
    std::size_t ts, te;
    if (up) {
      // Up on the first line and Down on the last line leave the cursor where it is.
      if (s == 0) return;
      std::tie(ts, te) = line_bounds(s - 1);
    } else {
      if (e == buffer.size()) return;
      std::tie(ts, te) = line_bounds(e + 1);
    }
    auto part = take_shown_width(std::string_view(buffer).substr(ts, te - ts), col);
    pos = ts + part.size();
  };

  auto handle = [&](const Key& key, std::optional<std::string>& problem) {
    auto submit = [&] {
      // Both checks report a problem instead of submitting, so the prompt stays open until the
      // text is acceptable.
      if (required_ && buffer.empty()) {
        problem = "Please enter a value";
        return Outcome::Continue;
      }
      if (!util::valid_utf8(buffer)) {
        problem = "Not valid UTF-8 text";
        return Outcome::Continue;
      }
      return Outcome::Submit;
    };
    switch (key.kind) {
      case K::Char:
        buffer.insert(pos, key.text);
        pos += key.text.size();
        break;
      case K::Enter:
        // A single-line input submits on Enter. A multiline input inserts a newline on Enter and
        // submits on Ctrl-D.
        if (!multiline_) return submit();
        buffer.insert(pos, "\n");
        ++pos;
        break;
      case K::CtrlD:
        if (multiline_) return submit();
        break;
      case K::Backspace:
        // Backspace and Delete remove a whole grapheme, not a single byte.
        if (pos > 0) {
          std::size_t p = prev_boundary(pos);
          buffer.erase(p, pos - p);
          pos = p;
        }
        break;
      case K::Delete:
        if (pos < buffer.size()) buffer.erase(pos, next_boundary(pos) - pos);
        break;
      case K::Left:
        if (pos > 0) pos = prev_boundary(pos);
        break;
      case K::Right:
        if (pos < buffer.size()) pos = next_boundary(pos);
        break;
      // Home and End go to the ends of the current line, not of the whole buffer.
      case K::Home: pos = line_bounds(pos).first; break;
      case K::End: pos = line_bounds(pos).second; break;
      case K::Up:
        if (multiline_) vertical(true);
        break;
      case K::Down:
        if (multiline_) vertical(false);
        break;
      default: break;
    }
    return Outcome::Continue;
  };

  // The buffer is returned only after a submit; a cancel comes back as the Interrupted error
  // through VESK_TRY.
  VESK_TRY(run(true, render, handle));
  return buffer;
}

// ---- selections ----------------------------------------------------------------------

namespace detail {

Result<std::size_t> select_index(const Text& prompt, const std::vector<ItemText>& items,
                                 std::size_t initial) {
  // An out-of-range initial index falls back to the first item.
  std::size_t cur = initial < items.size() ? initial : 0;
  // `top` is kept between renders and passed to scroll_top together with the cursor, the item
  // count and the room each time.
  std::size_t top = 0;
  auto render = [&](const State& state) -> std::pair<std::string, Cursor> {
    ThemeRef theme;
    std::string text = theme->format_header(state, prompt.shown());
    // Once submitted or cancelled, only the chosen label remains on screen.
    if (state.is(State::Kind::Submit) || state.is(State::Kind::Cancel)) {
      text += gutter(*theme, state) + Text(theme->input_style(state), items[cur].label).shown() + "\n";
    } else {
      const std::size_t room = item_room(text);
      top = detail::scroll_top(top, cur, items.size(), room);
      for (std::size_t i = top; i < std::min(items.size(), top + room); ++i) {
        bool active = i == cur;
        text += gutter(*theme, state) + theme->radio_symbol(state, active) + " ";
        // The item under the cursor is plain and shows its hint; the others are dimmed.
        text += Text(active ? term::plain() : term::dim(), items[i].label).shown();
        text += item_hint(items[i], active) + "\n";
      }
    }
    text += theme->format_footer(state);
    return {text, std::nullopt};
  };
  auto handle = [&](const Key& key, std::optional<std::string>&) {
    if (move_in_list(key, cur, items.size())) return Outcome::Continue;
    // Enter submits the current item; other keys that do not move the cursor are ignored. This
    // handler never reports a problem.
    return key.kind == K::Enter ? Outcome::Submit : Outcome::Continue;
  };
  VESK_TRY(run(false, render, handle));
  return cur;
}

Result<std::vector<std::size_t>> multiselect_indices(const Text& prompt,
                                                     const std::vector<ItemText>& items,
                                                     std::vector<bool> selected) {
  // The cursor starts on the first item, whatever is preselected. `selected` is read at every item
  // index, so it must be at least as long as `items`.
  std::size_t cur = 0;
  std::size_t top = 0;
  auto render = [&](const State& state) -> std::pair<std::string, Cursor> {
    ThemeRef theme;
    std::string text = theme->format_header(state, prompt.shown());
    if (state.is(State::Kind::Submit) || state.is(State::Kind::Cancel)) {
      // The final frame lists only the checked labels, or "none" when nothing is checked.
      bool any = false;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (!selected[i]) continue;
        any = true;
        text += gutter(*theme, state) + Text(theme->checkbox_style(state, true, i == cur), items[i].label).shown() + "\n";
      }
      if (!any) text += gutter(*theme, state) + term::dim().paint("none") + "\n";
    } else {
      const std::size_t room = item_room(text);
      top = detail::scroll_top(top, cur, items.size(), room);
      for (std::size_t i = top; i < std::min(items.size(), top + room); ++i) {
        bool active = i == cur;
        text += gutter(*theme, state) + theme->checkbox_symbol(state, selected[i], active) + " ";
        text += Text(theme->checkbox_style(state, selected[i], active), items[i].label).shown();
        text += item_hint(items[i], active) + "\n";
      }
    }
    text += theme->format_footer(state);
    return {text, std::nullopt};
  };
  auto handle = [&](const Key& key, std::optional<std::string>&) {
    // With no items only Enter does anything, so `selected[cur]` and `move_in_list` are never
    // reached with a count of 0.
    if (items.empty()) return key.kind == K::Enter ? Outcome::Submit : Outcome::Continue;
    // Space toggles the item under the cursor. `selected` is a copy, so the caller's vector is
    // left as it was.
    if (key.kind == K::Char && key.text == " ") selected[cur] = !selected[cur];
    else if (move_in_list(key, cur, items.size())) return Outcome::Continue;
    return key.kind == K::Enter ? Outcome::Submit : Outcome::Continue;
  };
  VESK_TRY(run(false, render, handle));
  std::vector<std::size_t> out;
  // The indices come back in ascending order.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (selected[i]) out.push_back(i);
  return out;
}

}  // namespace detail

// ---- confirmation --------------------------------------------------------------------

Result<bool> Confirm::interact() {
  // The choice starts at `initial_`.
  bool yes = initial_;
  auto render = [&](const State& state) -> std::pair<std::string, Cursor> {
    ThemeRef theme;
    std::string text = theme->format_header(state, prompt_.shown());
    if (state.is(State::Kind::Submit) || state.is(State::Kind::Cancel)) {
      text += gutter(*theme, state) + theme->input_style(state).paint(yes ? "Yes" : "No") + "\n";
    } else {
      auto option = [&](bool value, std::string_view label) {
        bool active = value == yes;
        return theme->radio_symbol(state, active) + " " +
               (active ? std::string(label) : term::dim().paint(label));
      };
      // Both options are drawn on one line; the chosen one gets the active radio symbol and a
      // plain label.
      text += gutter(*theme, state) + option(true, "Yes") + term::dim().paint(" / ") + option(false, "No") + "\n";
    }
    text += theme->format_footer(state);
    return {text, std::nullopt};
  };
  auto handle = [&](const Key& key, std::optional<std::string>&) {
    switch (key.kind) {
      case K::Up:
      case K::Down:
      case K::Left:
      case K::Right:
      // With only two options, every direction key and Tab toggles between them.
      case K::Tab: yes = !yes; break;
      case K::Char:
        // "y" and "n", in either case, set the choice and submit at once. "h", "l", "j" and "k"
        // toggle like the arrow keys.
        if (key.text == "y" || key.text == "Y") {
          yes = true;
          return Outcome::Submit;
        }
        if (key.text == "n" || key.text == "N") {
          yes = false;
          return Outcome::Submit;
        }
        if (key.text == "h" || key.text == "l" || key.text == "j" || key.text == "k") yes = !yes;
        break;
      case K::Enter: return Outcome::Submit;
      default: break;
    }
    return Outcome::Continue;
  };
  VESK_TRY(run(false, render, handle));
  return yes;
}

}  // namespace vesk::prompt
