// The `endpoint` command group: placeholders that print one line each.
#pragma once

#include "debug/debug.hpp"
#include "error/error.hpp"

namespace vesk::commands::endpoint {

namespace stop {
// An option-less record; its debug text is "Args".
struct Args {};
inline void debug_fmt(debug::Formatter& f, const Args&) { f.record("Args").finish(); }
}  // namespace stop
namespace start {
using Args = stop::Args;
}
namespace status {
using Args = stop::Args;
}

enum class Cmd { Start, Status, Stop };

struct Args {
  Cmd cmd = Cmd::Start;
};

// Takes only the subcommand choice; prints the placeholder line and succeeds.
error::Status main(Cmd cmd);

}  // namespace vesk::commands::endpoint
