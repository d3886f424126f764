/*
 * Turns the records of a log buffer into styled, filterable lines and shows them through a scroll
 * core. When the core measures, required_size_inner tries the buffer's lock, and update trims
 * lines whose records left the buffer, appends lines for records from built_upto_ on and tracks
 * the widest width. layout then stores the buffer mark that measurement saw, so needs_relayout can
 * tell whether new records arrived. A filter change clears built_, so the next update rebuilds
 * every line, and draw prints only the stored rows inside the scrolled window.
 */
#include "review/screens/console/view.hpp"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "review/theme.hpp"
#include "tui/view/scroll.hpp"

namespace vesk::review::screens::console::view {

namespace raw = tui::view::scroll::raw;

using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::LogLevel;
using tuifw::LogRecord;
using tuifw::Style;
using tuifw::StyledString;

namespace {

Style level_style(LogLevel level) {
  switch (level) {
    // Debug and Trace share one colour; the return after the switch covers a value outside the
    // listed levels.
    case LogLevel::Error: return theme::fg(Color::light(BaseColor::Red));
    case LogLevel::Warn: return theme::fg(Color::dark(BaseColor::Red));
    case LogLevel::Info: return theme::fg(Color::dark(BaseColor::Cyan));
    case LogLevel::Debug:
    case LogLevel::Trace: return theme::fg(Color::dark(BaseColor::Yellow));
  }
  return Style::none();
}

std::string_view level_word(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "ERROR";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Info: return "INFO";
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Trace: return "TRACE";
  }
  return "";
}

std::string local_time(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Keeps the milliseconds within 0..999 for times before the epoch: -1500 ms gives -1500 % 1000 =
  // -500, then 500, and secs = (-1500 - 500) / 1000 = -2, so the clock reads two seconds back plus
  // 500 ms.
  const auto frac = ((ms % 1000) + 1000) % 1000;
  const auto secs = static_cast<std::time_t>((ms - frac) / 1000);
  std::tm tm{};
  // When the local conversion fails, the time is shown in UTC instead.
  if (!localtime_r(&secs, &tm)) gmtime_r(&secs, &tm);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", tm.tm_hour, tm.tm_min, tm.tm_sec, frac);
}

// The console's content for the scroll core: it is measured and otherwise does nothing;
// the console draws its lines itself.
class Measured : public tuifw::View {
 public:
  explicit Measured(ConsoleView& console) : console_(console) {}
  void draw(const tuifw::Printer&) const override {}
  Vec2 required_size(Vec2 constraint) override { return console_.required_size_inner(constraint); }

 private:
  ConsoleView& console_;
};

// A line's spans side by side; the last one (the message, possibly long) is not measured.
void print_line(const tuifw::Printer& printer, std::size_t y, const StyledString& line) {
  std::size_t x = 0, i = 0;
  const std::size_t n = line.span_count();
  line.for_each_span([&](std::string_view text, const tuifw::Style& style) {
    printer.with_style(style, [&](const tuifw::Printer& p) { p.print({x, y}, text); });
    // Only a span that has another span after it moves x, by its display width, so the message's
    // width is never computed here.
    if (++i < n) x += tuifw::display_width(text);
  });
}

}  // namespace

std::string lower(std::string_view text) {
  // Pure ASCII text takes the fast path of shifting A to Z down; any other byte sends the whole
  // text through ICU's root-locale lower-casing, from UTF-8 and back.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

bool passes(std::string_view message, std::string_view lowered_filter) {
  // The message is lowered on each call while the filter is lowered once, in set_filter, so
  // "Timeout" passes the filter typed as "TIME".
  return lowered_filter.empty() || lower(message).find(lowered_filter) != std::string::npos;
}

StyledString record_line(const LogRecord& record) {
  std::string message = " " + record.message;
  std::replace_if(message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  StyledString line = StyledString::styled(local_time(record.time), Effect::Dim);
  line.append(" ");
  // Padding to five columns lines the messages up: "WARN" becomes "WARN " and "ERROR" fills all
  // five.
  line.append(fmt::format("{:<5}", level_word(record.level)), level_style(record.level));
  line.append(std::move(message));
  return line;
}

StyledString waiting_line() { return StyledString::styled("Waiting for events…", Effect::Italic | Effect::Dim); }

ConsoleView::ConsoleView(const tuifw::LogBuffer& buffer)
    : buffer_(buffer), waiting_(waiting_line()), waiting_width_(waiting_.width()) {}

void ConsoleView::set_filter(std::string filter) {
  // Matching uses the lowered copy; filter_ keeps the text as typed, which is what filter()
  // returns to the dialog.
  lowered_filter_ = lower(filter);
  filter_ = std::move(filter);
  built_ = false;
  dirty_ = true;
}

std::vector<std::string> ConsoleView::line_texts() const {
  if (lines_.empty()) return {waiting_.source()};
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text.source());
  return out;
}

void ConsoleView::update(const std::deque<LogRecord>& records, std::uint64_t pushed) {
  // Records are numbered in push order and the deque holds the last records.size() of them, so
  // with pushed 120 and 100 held, the first is 20 and record n sits at index n - 20.
  const std::uint64_t first = pushed - records.size();
  bool dropped = false;
  if (!built_) {
    lines_.clear();
    built_upto_ = first;
    built_ = true;
    dropped = true;
  }
  // Records the buffer let go of: the oldest beyond its limit, or all of them on a clear.
  while (!lines_.empty() && lines_.front().number < first) {
    lines_.pop_front();
    dropped = true;
  }
  // Once lines leave, the widest width may shrink, so it is recomputed from the lines that remain;
  // the additions below can only widen it.
  if (dropped) {
    widest_ = 0;
    for (const auto& l : lines_) widest_ = std::max(widest_, l.width);
  }
  // Starting at the larger of built_upto_ and first skips records already looked at, as well as
  // any that left the buffer before they were seen.
  for (std::uint64_t n = std::max(built_upto_, first); n < pushed; ++n) {
    const LogRecord& r = records[static_cast<std::size_t>(n - first)];
    if (!passes(r.message, lowered_filter_)) continue;
    StyledString text = record_line(r);
    const std::size_t width = text.width();
    widest_ = std::max(widest_, width);
    lines_.push_back({n, std::move(text), width});
  }
  built_upto_ = pushed;
  // seen_ only moves into mark_ during layout, so a measurement with no layout after it still
  // leaves needs_relayout true.
  seen_ = {pushed, records.size()};
}

Vec2 ConsoleView::required_size_inner(Vec2 available) {
  const bool got = buffer_.try_with_numbered_records(
      [&](const std::deque<LogRecord>& records, std::uint64_t pushed) { update(records, pushed); });
  // Without the lock the old lines stay; missed_ makes the next layout keep dirty_ set, so another
  // pass measures again.
  if (!got) missed_ = true;
  const Vec2 size = lines_.empty() ? Vec2{waiting_width_, 1} : Vec2{widest_, lines_.size()};
  core_.set_scroll_x(size.x > available.x);
  core_.set_scroll_y(size.y > available.y);
  // Every measurement puts the view back at its last line, so new records stay in sight.
  core_.set_follow_mode(tui::view::scroll::core::FollowMode::Bottom);
  core_.scroll_to_bottom();
  return size;
}

void ConsoleView::layout(Vec2 size) {
  Measured content(*this);
  raw::layout(core_, size, needs_relayout(), content);
  dirty_ = missed_;
  missed_ = false;
  mark_ = seen_;
}

bool ConsoleView::needs_relayout() const { return dirty_ || buffer_.mark() != mark_; }

tuifw::EventResult ConsoleView::on_event(const tuifw::Event& event) {
  Measured content(*this);
  return raw::on_event(core_, event, content);
}

void ConsoleView::draw(const tuifw::Printer& printer) const {
  const tuifw::Printer p = core_.sub_printer(printer);
  if (lines_.empty()) {
    p.print_styled({0, 0}, waiting_);
    return;
  }
  // Only the rows in view; the printer would cut the others anyway.
  const std::size_t first = p.content_offset().y;
  // The range is clipped to the stored lines: with offset 40, a height of 10 and 45 lines, rows 40
  // to 44 are printed.
  const std::size_t end = std::min(lines_.size(), first + p.output_size().y);
  for (std::size_t i = first; i < end; ++i) print_line(p, i, lines_[i].text);
}

}  // namespace vesk::review::screens::console::view
