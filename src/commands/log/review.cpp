// `log review` / `review`: resolves the log directory and opens the review interface on it.
#include "commands/log/review.hpp"

#include <string>

#include "commands/log/common/dir.hpp"
#include "review/app.hpp"

namespace vesk::commands::log::review {

error::Status main(Args args) {
  auto dir = VESK_TRY(common::cmd_resolve_log_dir(args.log_dir));
  return vesk::review::app::run(dir, args.dev);
}

}  // namespace vesk::commands::log::review
