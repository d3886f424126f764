// `log review` / `review`: resolves the log directory and opens the review interface on it.
#include "commands/log/review.hpp"

#include <string>

#include "inspect/log/access.hpp"
#include "review/app.hpp"

namespace vesk::commands::log::review {

error::Status main(Args args) {
  auto dir = inspect::log::resolve_log_dir(args.log_dir);
  if (!dir) {
    const auto& e = dir.error();
    if (e.is_io_kind(error::IoKind::NotFound))
      return error::Error::general("Logs directory '" + e.get<error::Error::Io>()->error.to_string() +
                                   "' does not exist");
    return e;
  }
  return vesk::review::app::run(dir.value(), args.dev);
}

}  // namespace vesk::commands::log::review
