// `task run` and the top-level `run`: run one task on one input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"

namespace vesk::commands::task::run {

struct Args {
  std::optional<std::string> task;
  std::optional<std::string> input;
  std::vector<std::string> task_args;
  std::optional<std::string> model;
  std::optional<std::string> target;
  bool score = false;
  std::vector<std::string> tags;
  std::optional<std::string> path;
  std::optional<std::string> log_dir;
  bool yes = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::task::run
