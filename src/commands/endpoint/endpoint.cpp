#include "commands/endpoint/endpoint.hpp"

#include <cstdio>
#include <string>

namespace vesk::commands::endpoint {

error::Status main(Cmd cmd) {
  const char* text = cmd == Cmd::Start    ? "TODO: serve tasks "
                     : cmd == Cmd::Status ? "TODO: show endpoint status "
                                          : "TODO: stop endpoint ";
  std::fputs((text + debug::compact(stop::Args{}) + "\n").c_str(), stdout);
  return {};
}

}  // namespace vesk::commands::endpoint
