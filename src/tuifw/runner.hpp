// The terminal runner: owns the UI root, takes the terminal over when its event loop starts
// and gives it back when the loop ends, when the runner is dropped, and when an exception
// passes through it.
//
// From its construction until it is dropped, SIGHUP, SIGTERM and SIGINT end the process at
// once with status 128 + the signal's number, the terminal first given back if the runner
// holds it: whatever the interface thread is busy with is not waited for.
//
// The terminal is driven with plain escape sequences (alternate screen, SGR mouse reports,
// raw mode) and redrawn by diffing the cell grid against what it shows.
#pragma once

#include <memory>
#include <string>

#include "tuifw/grid.hpp"
#include "tuifw/input.hpp"
#include "tuifw/root.hpp"

namespace vesk::tuifw {

// Renders the escape sequences that turn `shown` into `next` (everything when `full`).
std::string render_diff(const Grid* shown, const Grid& next, bool full);

class Terminal;

class Runner {
 public:
  Runner();
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  Root& root() { return root_; }
  // Takes the terminal over and runs the event loop until the root quits. Throws
  // std::runtime_error when the terminal cannot be taken over.
  void run();

 private:
  Root root_;
  std::unique_ptr<Terminal> terminal_;
};

}  // namespace vesk::tuifw
