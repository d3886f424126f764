/*
 * Sends each `dataset` subcommand to its handler, and finds datasets while a spinner runs, for
 * subcommands such as list.
 */
#include "commands/dataset/dataset.hpp"

#include "commands/task/common.hpp"
#include "prompt/spinner.hpp"
#include "util/util.hpp"

namespace vesk::commands::dataset {

// Visits the parsed subcommand variant and moves its arguments into that subcommand's main.
// Dispatch needs an overload for each alternative of Cmd, or std::visit does not compile.
error::Status main(Args args) {
  struct Dispatch {
    error::Status operator()(create::Args& a) const { return create::main(std::move(a)); }
    error::Status operator()(list::Args& a) const { return list::main(std::move(a)); }
  };
  return std::visit(Dispatch{}, args.cmd);
}

Result<std::vector<inspect::dataset::DatasetInfo>> list_datasets_dialog(const std::optional<std::string>& path) {
  auto paths = task::search_paths(path);
  prompt::Spinner progress;
  progress.start("Finding datasets");
  // On failure the spinner is dropped as it stands.
  auto listed = VESK_TRY(inspect::dataset::discover_datasets(paths));
  // The spinner is cleared before the skipped entries are reported, so the warnings do not print
  // over its line.
  progress.clear();
  inspect::warn_skipped(listed.skipped);
  return std::move(listed.found);
}

}  // namespace vesk::commands::dataset
