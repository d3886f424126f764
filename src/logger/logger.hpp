// The sink behind the logging facade (logger/log.hpp): log lines on standard error, or the
// UI log buffer while the full-screen review interface owns the terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/error.hpp"
#include "logger/log.hpp"

namespace vesk::logger {

enum class Mode { Default, Tui };

// How the standard-error logger treats colour sequences.
enum class WriteStyle { Auto, Always, Never };

// The most verbose level a filter lets through; Off lets nothing through.
enum class LevelFilter { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// A filter: comma-separated directives, each a level ("debug"), a target
// prefix ("vesk::py", which allows every level), or a target prefix, "=" and a level
// ("vesk::tuifw=warn"). The directive with the longest matching prefix decides; records
// that no directive matches are let through only up to the bare level (error without one).
class Filter {
 public:
  struct Directive {
    std::string target;  // empty: every target
    LevelFilter level;
  };

  // Parses `spec`; parts that cannot be parsed are skipped and listed in `invalid`.
  static Filter parse(std::string_view spec, std::vector<std::string>* invalid = nullptr);

  bool enabled(Level level, std::string_view target) const;
  LevelFilter max_level() const;
  const std::vector<Directive>& directives() const { return directives_; }

 private:
  std::vector<Directive> directives_;
};

std::optional<LevelFilter> parse_level(std::string_view word);
WriteStyle parse_write_style(std::string_view word);

// Whether log lines carry colour sequences: only when the terminal styling has colour on
// (NO_COLOR, CLICOLOR and the like, as for every other output), and then as the write style
// says; the automatic style keeps them when standard error is a terminal that accepts them.
bool line_colors(WriteStyle style, bool styling_on, bool stderr_accepts);

// One log line: "{time} {LEVEL:<5} {target}: {message}\n"; with `color` the time and target
// are dim, ERROR bright red, WARN red.
std::string format_line(std::chrono::system_clock::time_point time, Level level,
                        std::string_view target, std::string_view message, bool color);

// Builds the standard-error logger from VESK_LOG_LEVEL (else "debug" with `debug`, else
// "info") and VESK_LOG_STYLE, and installs the sink. A second call fails.
error::Status init(bool debug);

// Sets the facade's maximum level (init sets it from the filter); answers the previous one.
LevelFilter set_max_level(LevelFilter level);

// Send records to the UI log buffer / back to standard error.
void use_tui();
void use_default();
Mode mode();

}  // namespace vesk::logger
