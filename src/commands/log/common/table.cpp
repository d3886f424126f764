/*
 * Builds the unfitted log table: a header row, then one numbered row per log. Each row's cells
 * come from the listing record and, when it could be read, from the header.
 */
#include "commands/log/common/table.hpp"

#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::log::common {

namespace {

// Column positions within a row; they must follow the header order written in make_log_table.
enum Column : std::size_t { Number, Id, Task, Type, Status, Model, Dataset, Modified };

std::optional<term::Style> status_style(std::string_view status) {
  if (status == "error") return term::fg(term::Color::Red);
  // A successful status keeps the default style; any status other than error or success is dimmed.
  if (status == "success") return std::nullopt;
  return term::dim();
}

}  // namespace

table::Table make_log_table(const std::vector<LogTableRow>& rows, rfc3339::Timestamp now) {
  table::Table t;
  t.add_row({"#", "Id", "Task", "Type", "Status", "Model", "Dataset", "Modified"});
  std::size_t row = 0;
  for (const auto& r : rows) {
    ++row;
    // Row numbers start at 1 and equal the table row index because row 0 is the header, so
    // set_cell_style(row, ...) styles this log's own row. The log ID is cut to its first 6 bytes.
    std::vector<std::string> cells{std::to_string(row), std::string(util::byte_prefix(r.log_id, 6)), r.task};
    if (r.header) {
      const auto& h = *r.header;
      cells.insert(cells.end(), {h.type, h.status, h.model, h.dataset,
                                 r.mtime ? r.mtime->to_human_since(now) : std::string()});
      if (auto style = status_style(h.status)) t.set_cell_style(row, Status, *style);
    } else {
      // A row without header cells fills the last five columns, including Modified, with "?".
      cells.insert(cells.end(), 5, "?");
    }
    t.add_row(std::move(cells));
  }
  t.set_row_style(0, term::dim());
  t.set_column_style(Number, term::bright(term::Color::Cyan));
  t.set_column_style(Id, term::dim());
  t.set_column_style(Task, term::bright(term::Color::Yellow));
  t.set_column_style(Type, term::dim());
  t.set_column_style(Modified, term::dim());
  return t;
}

}  // namespace vesk::commands::log::common
