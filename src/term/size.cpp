/*
 * Reads the terminal size from the first standard stream that reports a nonzero one, and derives
 * the table and prompt widths from it, each with a fixed fallback.
 */
#include "term/size.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

namespace vesk::term {

std::optional<Size> terminal_size() {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    struct winsize ws {};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
      return Size{ws.ws_col, ws.ws_row};
  }
  return std::nullopt;
}

std::size_t terminal_width_or(std::size_t fallback) {
  auto size = terminal_size();
  return size ? size->cols : fallback;
}

std::size_t table_width() { return terminal_width_or(60); }

std::size_t prompt_width() {
  auto size = terminal_size();
  if (!size) return 56;
  // At 5 columns or fewer this gives 1, and 80 columns give 76.
  return size->cols > 5 ? size->cols - 4 : 1;
}

}  // namespace vesk::term
