/*
 * Prints a placeholder line for the chosen endpoint subcommand.
 */
#include "commands/endpoint/endpoint.hpp"
#include "util/util.hpp"

#include <cstdio>
#include <string>

namespace vesk::commands::endpoint {

error::Status main(Cmd cmd) {
  // Any value other than Start or Status gets the stop text. Every line ends with the debug text
  // of an empty Args record.
  const char* text = cmd == Cmd::Start    ? "TODO: serve tasks "
                     : cmd == Cmd::Status ? "TODO: show endpoint status "
                                          : "TODO: stop endpoint ";
  return util::write_stdout(text + debug::compact(stop::Args{}) + "\n");
}

}  // namespace vesk::commands::endpoint
