/*
 * Prints the table of tasks found along the search path. main checks the path entries first, so a
 * wrong entry is an error even though finding nothing is not. It then starts the interpreter,
 * discovers the tasks under a spinner, and prints either "No tasks found" or the sorted table
 * fitted to the terminal. listing_table builds the styled three-column table that the dataset
 * listing shares.
 */
#include "commands/task/list.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "commands/task/common.hpp"
#include "py/py.hpp"
#include "term/size.hpp"
#include "util/util.hpp"

namespace vesk::commands::task::list {

table::Table listing_table(const std::array<std::string, 3>& header,
                           const std::vector<std::array<std::string, 3>>& rows) {
  table::Table t;
  t.add_row({header[0], header[1], header[2]});
  for (const auto& r : rows) t.add_row({r[0], r[1], r[2]});
  // The header's own style beats the column styles.
  t.set_row_style(0, term::dim());
  t.set_column_style(0, term::bright(term::Color::Yellow));
  t.set_column_style(2, term::dim());
  return t;
}

table::Table task_table(const std::vector<inspect::task::TaskInfo>& tasks) {
  // Sorts pointers, so the tasks are neither copied nor reordered. stable_sort keeps equal names
  // in discovery order: found as b, a₁, a₂, the rows are a₁, a₂, b.
  std::vector<const inspect::task::TaskInfo*> order;
  for (const auto& t : tasks) order.push_back(&t);
  // std::string compares as unsigned bytes, a prefix first.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
  std::vector<std::array<std::string, 3>> rows;
  for (const auto* t : order) rows.push_back({t->name, t->get_description().value_or(""), t->file});
  return listing_table({"Task", "Description", "Source"}, rows);
}

error::Status main(Args args) {
  // Checked before the interpreter starts, so a wrong entry fails without waiting for Python.
  VESK_TRY(check_search_path(args.path));
  VESK_TRY(py::start());
  py::LockScope lock;
  auto tasks = VESK_TRY(list_tasks_impl(args.path, true));
  if (tasks.empty()) return util::write_stdout("No tasks found\n");
  return util::write_stdout(task_table(tasks).render(term::table_width()) + "\n");
}

}  // namespace vesk::commands::task::list
