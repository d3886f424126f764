/*
 * Implements the sink behind the logging facade. `init` runs once: it parses VESK_LOG_LEVEL into a
 * Filter, decides on colour, installs a never-freed Sink and publishes the filter's most verbose
 * level as the facade's global maximum. The macros then call `level_enabled`, `enabled` and
 * `write`. Under one mutex, the shared mode picks the output: in Default mode, filtered lines go
 * to standard error; in Tui mode, records go to the UI log buffer, where only `ui_max` applies and
 * UI targets are capped at Info. Before `init` the sink is null and the maximum is 0, so every
 * record is dropped.
 */
#include "logger/logger.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "term/safe.hpp"
#include "term/style.hpp"
#include "tuifw/log_buffer.hpp"

namespace vesk::logger {

namespace {

// In Tui mode, any target starting with this text is held to Info at most, whatever `ui_max`
// allows.
constexpr std::string_view kUiTargetPrefix = "vesk::tuifw";

// `filter` answers in Default mode. `color` is decided once at init. `ui_max` is the level the UI
// buffer accepts; init sets it to the filter's most verbose level.
struct Sink {
  Filter filter;
  bool color = false;
  LevelFilter ui_max = LevelFilter::Off;
};

// The facade's global maximum level (0 until init: everything dropped).
std::atomic<int> g_max_level{0};
// Installed once by init; never freed.
Sink* g_sink = nullptr;
std::once_flag g_init_once;

// A function-local static guarding `g_mode`. `write` also holds it while it formats and writes a
// line, so lines from different threads do not interleave.
std::mutex& mode_mutex() {
  static std::mutex m;
  return m;
}
Mode g_mode = Mode::Default;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error: return "ERROR";
    case Level::Warn: return "WARN";
    case Level::Info: return "INFO";
    case Level::Debug: return "DEBUG";
    case Level::Trace: return "TRACE";
  }
  // Reached only for a value outside the enum.
  return "";
}

bool ui_accepts(const Sink& s, Level level, std::string_view target) {
  // LevelFilter runs from Off=0 to Trace=5, so `min` picks the stricter level. With `ui_max`
  // Debug, target "vesk::tuifw::view" is capped at Info and its Debug records are dropped, while
  // target "vesk::py" still takes Debug.
  LevelFilter max = target.starts_with(kUiTargetPrefix) ? std::min(LevelFilter::Info, s.ui_max) : s.ui_max;
  return static_cast<int>(level) <= static_cast<int>(max);
}

bool stderr_colors(WriteStyle style) {
  const char* term_name = std::getenv("TERM");
  // Under the automatic style, colour needs standard error to be a terminal and TERM to be set to
  // something other than "dumb".
  const bool accepts = ::isatty(STDERR_FILENO) && term_name && std::string_view(term_name) != "dumb";
  return line_colors(style, term::colors_enabled(), accepts);
}

}  // namespace

// Matching ignores case and surrounding whitespace; an unknown word gives none.
std::optional<LevelFilter> parse_level(std::string_view word) {
  std::string w = lower(trim(word));
  if (w == "off") return LevelFilter::Off;
  if (w == "error") return LevelFilter::Error;
  if (w == "warn") return LevelFilter::Warn;
  if (w == "info") return LevelFilter::Info;
  if (w == "debug") return LevelFilter::Debug;
  if (w == "trace") return LevelFilter::Trace;
  return std::nullopt;
}

// Styling turned off wins over everything, even WriteStyle::Always.
bool line_colors(WriteStyle style, bool styling_on, bool stderr_accepts) {
  if (!styling_on) return false;
  switch (style) {
    case WriteStyle::Always: return true;
    case WriteStyle::Never: return false;
    case WriteStyle::Auto: break;
  }
  return stderr_accepts;
}

// Any other word, including "auto" and the empty word, gives Auto.
WriteStyle parse_write_style(std::string_view word) {
  std::string w = lower(trim(word));
  if (w == "always") return WriteStyle::Always;
  if (w == "never") return WriteStyle::Never;
  return WriteStyle::Auto;
}

Filter Filter::parse(std::string_view spec, std::vector<std::string>* invalid) {
  Filter f;
  std::size_t start = 0;
  // Setting `start` past the end stops the loop after the last part. The `<=` still visits the
  // empty part after a trailing comma, and that part is skipped. For example, "info, vesk::py
  // ,vesk::tuifw=warn,x=y=z" gives {"",Info}, {"vesk::py",Trace} and {"vesk::tuifw",Warn}, and
  // reports "x=y=z" as invalid.
  while (start <= spec.size()) {
    auto comma = spec.find(',', start);
    std::string_view part = trim(spec.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    start = comma == std::string_view::npos ? spec.size() + 1 : comma + 1;
    if (part.empty()) continue;
    auto eq = part.find('=');
    if (eq == std::string_view::npos) {
      // A bare word that is not a level is taken as a target prefix and allowed every level.
      if (auto level = parse_level(part))
        f.directives_.push_back({"", *level});
      else
        f.directives_.push_back({std::string(part), LevelFilter::Trace});
      continue;
    }
    std::string_view target = trim(part.substr(0, eq));
    std::string_view value = part.substr(eq + 1);
    auto level = parse_level(value);
    // Rejected forms: an empty target ("=debug"), a second '=', or a level word that parse_level
    // does not know. parse_level trims the value itself.
    if (target.empty() || value.find('=') != std::string_view::npos || !level) {
      if (invalid) invalid->emplace_back(part);
      continue;
    }
    f.directives_.push_back({std::string(target), *level});
  }
  // Without any directive the filter lets errors through.
  if (f.directives_.empty()) f.directives_.push_back({"", LevelFilter::Error});
  return f;
}

// Example: with directives {"",Info} and {"vesk::py",Trace}, target "vesk::py::call" matches both;
// the longer "vesk::py" decides, so Debug passes. Target "vesk::tuifw" matches only the empty
// prefix, so it gets Info and Debug is dropped. The empty prefix matches every target.
bool Filter::enabled(Level level, std::string_view target) const {
  const Directive* best = nullptr;
  for (const auto& d : directives_) {
    if (!target.starts_with(d.target)) continue;
    // The longest matching prefix wins; a later directive replaces an equal earlier one.
    if (!best || d.target.size() >= best->target.size()) best = &d;
  }
  if (!best) return false;
  return static_cast<int>(level) <= static_cast<int>(best->level);
}

// The most verbose level of any directive. For {"",Info} and {"vesk::py",Trace} this is Trace.
// `init` publishes it as the global maximum, so `level_enabled` can drop records before any lock
// is taken.
LevelFilter Filter::max_level() const {
  LevelFilter max = LevelFilter::Off;
  for (const auto& d : directives_) max = std::max(max, d.level);
  return max;
}

std::string format_line(std::chrono::system_clock::time_point time, Level level,
                        std::string_view target, std::string_view message, bool color) {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  // Splits the time into whole seconds and milliseconds with flooring, so times before the epoch
  // still give 0–999 ms. For ms = -1: secs = 0 - 1 = -1 and frac = (-1 + 1000) % 1000 = 999.
  auto secs = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  auto frac = ((ms % 1000) + 1000) % 1000;
  std::string stamp = fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(secs), frac);
  // The level name is padded to five columns so that messages line up.
  std::string lvl = fmt::format("{:<5}", level_name(level));
  if (!color) return fmt::format("{} {} {}: {}\n", stamp, lvl, target, message);
  // Only Error and Warn get a colour; codes 39, 2 and 22 reset the foreground, start dim and end
  // dim.
  std::string_view on = level == Level::Error ? "\x1b[91m" : level == Level::Warn ? "\x1b[31m" : "";
  std::string styled_level = on.empty() ? lvl : fmt::format("{}{}\x1b[39m", on, lvl);
  return fmt::format("\x1b[2m{}\x1b[22m {} \x1b[2m{}:\x1b[22m {}\n", stamp, styled_level, target, message);
}

error::Status init(bool debug) {
  bool first = false;
  // `call_once` runs the lambda only on the first call, so `first` tells the first call apart from
  // every later one.
  std::call_once(g_init_once, [&] { first = true; });
  if (!first) return Error::general("log already set - cannot be set more than once for the life of the program");

  const char* spec_env = std::getenv("VESK_LOG_LEVEL");
  // When VESK_LOG_LEVEL is set, it replaces the default spec entirely and `debug` has no effect.
  std::string spec = spec_env ? spec_env : (debug ? "debug" : "info");
  const char* style_env = std::getenv("VESK_LOG_STYLE");
  WriteStyle style = style_env ? parse_write_style(style_env) : WriteStyle::Auto;

  std::vector<std::string> invalid;
  auto* sink = new Sink{Filter::parse(spec, &invalid), stderr_colors(style), LevelFilter::Off};
  // These warnings go straight to stderr because no sink is installed yet; a LOG_WARN here would
  // be dropped.
  for (const auto& part : invalid)
    std::fprintf(stderr, "warning: invalid logging spec '%s', ignoring it\n", part.c_str());
  // The UI buffer accepts the most verbose level that any directive allows, for every target.
  sink->ui_max = sink->filter.max_level();
  g_sink = sink;
  // `g_sink` is assigned before this release store. A thread whose acquire load in `level_enabled`
  // sees the new level therefore also sees the sink.
  g_max_level.store(static_cast<int>(sink->filter.max_level()), std::memory_order_release);
  return {};
}

LevelFilter set_max_level(LevelFilter level) {
  // Returns the previous level. Off silences the facade; a level above the filter's maximum still
  // leaves the final decision to the sink's own check.
  return static_cast<LevelFilter>(g_max_level.exchange(static_cast<int>(level), std::memory_order_acq_rel));
}

void use_tui() {
  std::lock_guard lock(mode_mutex());
  g_mode = Mode::Tui;
}

void use_default() {
  std::lock_guard lock(mode_mutex());
  g_mode = Mode::Default;
}

Mode mode() {
  std::lock_guard lock(mode_mutex());
  return g_mode;
}

bool level_enabled(Level level) {
  return static_cast<int>(level) <= g_max_level.load(std::memory_order_acquire);
}

// In Default mode the standard-error filter answers; in Tui mode its per-target directives
// do not apply and the UI buffer's two levels answer instead.
bool enabled(Level level, std::string_view target) {
  if (!g_sink) return false;
  std::lock_guard lock(mode_mutex());
  if (g_mode == Mode::Tui) return ui_accepts(*g_sink, level, target);
  return g_sink->filter.enabled(level, target);
}

void write(Level level, std::string_view target, std::string_view raw_message) {
  // The level is checked again so that a direct call to `write` also obeys the global maximum. The
  // message is made safe before the lock is taken.
  if (!g_sink || !level_enabled(level)) return;
  // A message may carry a file name or a value read from a log.
  const std::string message = term::shown_safely(raw_message);
  std::lock_guard lock(mode_mutex());
  if (g_mode == Mode::Tui) {
    if (!ui_accepts(*g_sink, level, target)) return;
    // In Tui mode nothing is written to standard error. The record goes to the global UI buffer,
    // stamped with the current time.
    tuifw::LogBuffer::global().push(
        tuifw::LogRecord{static_cast<tuifw::LogLevel>(level), std::chrono::system_clock::now(), std::string(message)});
    return;
  }
  // The filter is checked again because `write` may be called without a preceding call to
  // `enabled`.
  if (!g_sink->filter.enabled(level, target)) return;
  std::string line = format_line(std::chrono::system_clock::now(), level, target, message, g_sink->color);
  // Errors while writing are ignored; the line is written whole while the lock is held.
  (void)std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vesk::logger
