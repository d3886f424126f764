// `log review` / `review`: resolves the log directory and opens the review interface on it.
#include "commands/log/review.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#include "review/app.hpp"
#include "util/util.hpp"

namespace vesk::commands::log::review {

namespace {

// The log directory: the option, else INSPECT_LOG_DIR, else VESK_LOG, else the nearest
// `logs` upward; only the first present source is tried and it must exist. A missing
// directory is a not-found I/O error whose text is the directory as given ("logs" when the
// upward search found none).
Result<std::string> resolve_log_dir(const std::optional<std::filesystem::path>& option) {
  std::optional<std::string> taken;
  if (option) {
    taken = option->string();
  } else if (const char* v = std::getenv("INSPECT_LOG_DIR")) {
    taken = v;
  } else if (const char* v = std::getenv("VESK_LOG")) {
    taken = v;
  } else {
    auto found = VESK_TRY(util::find_try_parents("logs"));
    if (!found) return error::Error::io(error::IoError::custom(error::IoKind::NotFound, "logs"));
    return found->string();
  }
  std::error_code ec;
  auto canonical = std::filesystem::canonical(*taken, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory)
      return error::Error::io(error::IoError::custom(error::IoKind::NotFound, *taken));
    return error::Error::io(error::IoError::from_error_code(ec));
  }
  return canonical.string();
}

}  // namespace

error::Status main(Args args) {
  auto dir = resolve_log_dir(args.log_dir);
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
