// The top-level command line: the global options and the chosen command with its record.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/dataset/dataset.hpp"
#include "commands/endpoint/endpoint.hpp"
#include "commands/log/log.hpp"
#include "commands/profile/profile.hpp"
#include "commands/status/status.hpp"
#include "commands/task/task.hpp"

namespace vesk::cli {

// `init`: no options.
struct InitArgs {};
// `serve`: the option-less placeholder record.
using ServeArgs = commands::endpoint::stop::Args;

// The chosen top-level command, in the order of the help listing.
using Cmd = std::variant<commands::dataset::Args,        // dataset
                         commands::log::delete_::Args,   // delete
                         commands::endpoint::Args,       // endpoint (hidden)
                         commands::task::eval::Args,     // eval
                         InitArgs,                       // init (hidden)
                         commands::log::list::Args,      // list
                         commands::log::Args,            // log
                         commands::profile::Args,        // profile
                         commands::log::review::Args,    // review
                         commands::task::run::Args,      // run
                         commands::status::Args,         // status
                         ServeArgs,                      // serve (hidden)
                         commands::task::Args>;          // task

struct Args {
  std::optional<std::filesystem::path> config;
  bool debug = false;
  Cmd cmd;
};

// The parser has already answered: help or version (status 0) or a rejected command line
// (status 2), its text written.
struct Exit {
  int status;
};

// Parses the process's arguments. Help and version go to standard output; rejections, and
// the help shown for a missing command, to standard error.
std::variant<Args, Exit> parse(int argc, const char* const* argv);

// The same over a list of arguments (without the program name) and given streams.
std::variant<Args, Exit> parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vesk::cli
