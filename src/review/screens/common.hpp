// What the review screens share about a log: its run type (from its "type:" tag) and the
// styled forms of its status and run type.
#pragma once

#include <optional>
#include <string_view>

#include "inspect/log/eval_log.hpp"
#include "tuifw/text.hpp"

namespace vesk::review::screens::common {

// The run type of a log: the rest of the first tag that begins with "type:" (possibly empty);
// nothing when no tag does or the log has no tags.
std::optional<std::string_view> run_type(const inspect::log::EvalLog& log);

// The styled status and run type of a log (the logs table and the log header show them).
struct StyledEvalLog {
  // The status word: success plain, error light red and dim, started and cancelled dim.
  static tuifw::StyledString styled_status(const inspect::log::EvalLog& log);
  // The run type, dim; the empty text when the log has none.
  static tuifw::StyledString styled_run_type(const inspect::log::EvalLog& log);
};

}  // namespace vesk::review::screens::common
