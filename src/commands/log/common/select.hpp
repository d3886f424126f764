// Choosing logs of a listing by log specs.
#pragma once

#include <vector>

#include "commands/log/common/spec.hpp"
#include "error/error.hpp"
#include "inspect/log/access.hpp"

namespace vesk::commands::log::common {

struct LogSelect {
  // The logs of the listing that `specs` select (every log for no specs), in ascending list
  // number and each once; nothing on an error (see select_positions).
  static Result<std::vector<SelectedLog>> select_logs(const std::vector<inspect::log::EvalLogInfo>& logs,
                                                      const std::vector<LogSpec>& specs);
};

}  // namespace vesk::commands::log::common
