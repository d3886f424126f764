/*
 * Applies log specs to a listing: it collects the IDs in list order, lets select_positions choose
 * the positions, then builds a SelectedLog for each one.
 */
#include "commands/log/common/select.hpp"

namespace vesk::commands::log::common {

Result<std::vector<SelectedLog>> LogSelect::select_logs(const std::vector<inspect::log::EvalLogInfo>& logs,
                                                        const std::vector<LogSpec>& specs) {
  std::vector<std::string_view> ids;
  ids.reserve(logs.size());
  for (const auto& log : logs) ids.push_back(log.log_id);
  auto positions = VESK_TRY(select_positions(ids, specs));
  std::vector<SelectedLog> out;
  out.reserve(positions.size());
  for (auto i : positions) {
    const auto& log = logs[i];
    // Stores the 1-based list number, so position 0 becomes index 1, matching the "#" column of
    // the table.
    out.push_back(SelectedLog{log.name, log.task, log.log_id, log.mtime, i + 1});
  }
  return out;
}

}  // namespace vesk::commands::log::common
