#include "commands/dataset/dataset.hpp"

#include "prompt/spinner.hpp"
#include "util/util.hpp"

namespace vesk::commands::dataset {

error::Status main(Args args) {
  struct Dispatch {
    error::Status operator()(create::Args& a) const { return create::main(std::move(a)); }
    error::Status operator()(list::Args& a) const { return list::main(std::move(a)); }
  };
  return std::visit(Dispatch{}, args.cmd);
}

Result<std::vector<inspect::dataset::DatasetInfo>> list_datasets_dialog(const std::optional<std::string>& path) {
  prompt::Spinner progress;
  progress.start("Finding datasets");
  std::vector<std::string> paths;
  for (const auto& p : util::split_path_or_env(path, "TASKPATH")) paths.push_back(p.string());
  // On failure the spinner is dropped as it stands.
  auto datasets = VESK_TRY(inspect::dataset::list_datasets(paths));
  progress.clear();
  return datasets;
}

}  // namespace vesk::commands::dataset
