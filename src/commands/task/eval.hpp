// `task eval` and the top-level `eval`: evaluate tasks over their datasets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"

namespace vesk::commands::task::eval {

struct Args {
  std::vector<std::string> tasks;
  std::vector<std::string> models;
  std::vector<std::string> task_args;
  std::optional<std::string> dataset;
  std::optional<std::size_t> limit;
  std::vector<std::string> samples;
  std::optional<std::string> sandbox;
  bool shuffle = false;
  std::optional<std::size_t> epochs;
  std::optional<std::string> path;
  bool yes = false;
  std::optional<std::filesystem::path> log_dir;
};

error::Status main(Args args);

}  // namespace vesk::commands::task::eval
