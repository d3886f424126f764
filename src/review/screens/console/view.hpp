// The debug console's list: one line per record of the UI log buffer, oldest first, narrowed
// by a case-insensitive filter on the message, scrolling on both axes and following the
// newest line.
//
// Lines are built when the layout finds the buffer or the filter changed (or a new size),
// and then only for the records that are new since the last build; drawing prints the
// stored lines that are visible.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "tui/view/scroll/core.hpp"
#include "tuifw/log_buffer.hpp"
#include "tuifw/text.hpp"
#include "tuifw/view.hpp"

namespace vesk::review::screens::console::view {

using tuifw::Vec2;

// The text in lower case, with the full Unicode mapping (one character may become several).
std::string lower(std::string_view text);
// Whether a message passes a filter already turned to lower case (the empty filter passes all).
bool passes(std::string_view message, std::string_view lowered_filter);

// One record as a line: the local capture time "HH:MM:SS.mmm" dim, a blank, the level word
// padded to 5 in its colour, a blank and the message. Line breaks and tabs in the message show
// as blanks, so a record is always one line.
tuifw::StyledString record_line(const tuifw::LogRecord& record);
// The line shown when no record passes: "Waiting for events…", italic and dim.
tuifw::StyledString waiting_line();

class ConsoleView : public tuifw::View {
 public:
  explicit ConsoleView(const tuifw::LogBuffer& buffer = tuifw::LogBuffer::global());

  const std::string& filter() const { return filter_; }
  // Puts a filter in force (used as given; empty: none); the next layout builds the lines again.
  void set_filter(std::string filter);
  // The lines shown, as plain text (tests and the bench).
  std::vector<std::string> line_texts() const;
  const tui::view::scroll::core::Core& core() const { return core_; }

  // The measurement the scroll core asks for: brings the lines up to date, sets the scroll
  // switches against the available size, follows the bottom, and answers (widest line,
  // number of lines). The buffer's lock is only tried: when another thread holds it, the
  // lines stay as they are and the next layout measures again.
  Vec2 required_size_inner(Vec2 available);

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  // Dirty, or the buffer changed since the last layout (takes the buffer's lock).
  bool needs_relayout() const override;
  Vec2 required_size(Vec2) override { return {1, 1}; }
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  tuifw::FocusResult take_focus(tuifw::Direction) override { return tuifw::EventResult::consumed(); }

 private:
  struct Line {
    std::uint64_t number;  // the record's number in the buffer
    tuifw::StyledString text;
    std::size_t width;
  };
  // Drops lines of records the buffer no longer holds and adds lines for new records.
  // Buffer lock held.
  void update(const std::deque<tuifw::LogRecord>& records, std::uint64_t pushed);

  const tuifw::LogBuffer& buffer_;
  std::string filter_;
  std::string lowered_filter_;
  tui::view::scroll::core::Core core_;
  tuifw::LogMark mark_;  // the buffer as the last layout left the lines
  tuifw::LogMark seen_;  // the buffer as the last measurement saw it
  bool dirty_ = true;
  bool missed_ = false;  // the last measurement could not take the lock

  // The lines and what they were built from.
  std::deque<Line> lines_;
  std::size_t widest_ = 0;
  std::uint64_t built_upto_ = 0;  // records numbered below this have been looked at
  bool built_ = false;            // false: build every line afresh (new filter)
  tuifw::StyledString waiting_;
  std::size_t waiting_width_;
};

}  // namespace vesk::review::screens::console::view
