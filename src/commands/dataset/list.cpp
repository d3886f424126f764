/*
 * Runs `dataset list`. It checks the search path, starts the interpreter, finds the datasets while
 * holding the lock, and prints them as a three-column table fitted to the terminal width.
 */
#include "commands/dataset/list.hpp"

#include "commands/dataset/dataset.hpp"
#include "commands/task/common.hpp"
#include "commands/task/list.hpp"
#include "py/py.hpp"
#include "term/size.hpp"
#include "util/util.hpp"

namespace vesk::commands::dataset::list {

table::Table dataset_table(const std::vector<inspect::dataset::DatasetInfo>& datasets) {
  std::vector<std::array<std::string, 3>> rows;
  // A dataset without a description gets an empty cell and still gets a row.
  for (const auto& d : datasets) rows.push_back({d.name, d.get_description().value_or(""), d.file});
  return task::list::listing_table({"Dataset", "Description", "Source"}, rows);
}

error::Status main(Args args) {
  // The path is checked before the interpreter starts, so a bad path fails without starting it.
  VESK_TRY(task::check_search_path(args.path));
  VESK_TRY(py::start());
  py::LockScope lock;
  auto datasets = VESK_TRY(list_datasets_dialog(args.path));
  if (datasets.empty()) return util::write_stdout("No datasets found\n");
  return util::write_stdout(dataset_table(datasets).render(term::table_width()) + "\n");
}

}  // namespace vesk::commands::dataset::list
