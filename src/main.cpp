// The entry point: parse the command line, set up logging, the prompt theme, the
// environment, the configuration and the active profile, run the chosen command, and turn
// its result into the exit status.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <variant>

#include "cli/args.hpp"
#include "config/config.hpp"
#include "env/env.hpp"
#include "error/error.hpp"
#include "logger/logger.hpp"
#include "profile/profile.hpp"
#include "term/safe.hpp"
#include "theme/theme.hpp"
#include "util/util.hpp"

namespace vesk {

namespace {

error::Status dispatch(cli::Cmd cmd, const config::Config& config) {
  namespace c = commands;
  struct Dispatch {
    const config::Config& config;
    error::Status operator()(c::dataset::Args& a) const { return c::dataset::main(std::move(a)); }
    error::Status operator()(c::log::delete_::Args& a) const { return c::log::delete_::main(std::move(a)); }
    error::Status operator()(c::endpoint::Args& a) const { return c::endpoint::main(a.cmd); }
    error::Status operator()(c::task::eval::Args& a) const { return c::task::eval::main(std::move(a)); }
    error::Status operator()(cli::InitArgs&) const {
      return util::write_stdout("TODO init a project\n");
    }
    error::Status operator()(c::log::list::Args& a) const { return c::log::list::main(std::move(a)); }
    error::Status operator()(c::log::Args& a) const { return c::log::main(std::move(a)); }
    error::Status operator()(c::profile::Args& a) const { return c::profile::main(std::move(a), config); }
    error::Status operator()(c::log::review::Args& a) const { return c::log::review::main(std::move(a)); }
    error::Status operator()(c::task::run::Args& a) const { return c::task::run::main(std::move(a)); }
    error::Status operator()(c::status::Args& a) const { return c::status::main(std::move(a), config); }
    error::Status operator()(cli::ServeArgs& a) const {
      return util::write_stdout("TODO: serve tasks " + debug::compact(a) + "\n");
    }
    error::Status operator()(c::task::Args& a) const { return c::task::main(std::move(a)); }
  };
  return std::visit(Dispatch{config}, cmd);
}

// Everything after parsing: one run of one command.
error::Status run(cli::Args args) {
  VESK_TRY(logger::init(args.debug));
  theme::init();
  VESK_TRY(env::init());
  std::optional<config::Config> found = VESK_TRY(config::Config::try_from_arg(args.config));
  config::Config config = found ? std::move(*found) : config::Config::default_config();
  VESK_TRY(profile::apply_profile_with_secrets(config));
  return dispatch(std::move(args.cmd), config);
}

// Standard output as the process leaves it: whatever was written through it (help, version,
// prompts, tables) must have reached it, else the run failed.
error::Status stdout_written() {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
  return Error::from_errno(errno ? errno : EIO);
}

// The exit status of a run; its error's text goes to standard error shown safely (it may
// quote a value read from a log), with no prefix and no line end added.
int finish(error::Status result) {
  if (result.ok()) result = stdout_written();
  else std::fflush(stdout);
  if (result.ok()) return 0;
  const std::string text = term::shown_safely(result.error().display());
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  return 1;
}

// The end of a run cut short by an exception: its text to standard error, status 1.
int failed(const char* what) {
  std::fflush(stdout);
  std::fputs(what, stderr);
  std::fflush(stderr);
  return 1;
}

}  // namespace

}  // namespace vesk

int main(int argc, char** argv) {
  try {
    auto parsed = vesk::cli::parse(argc, argv);
    if (auto* exit = std::get_if<vesk::cli::Exit>(&parsed))
      return exit->status == 0 ? vesk::finish({}) : exit->status;
    return vesk::finish(vesk::run(std::move(std::get<vesk::cli::Args>(parsed))));
  } catch (const std::bad_alloc&) {
    return vesk::failed("Out of memory");
  } catch (const std::exception& e) {
    try {
      return vesk::failed(vesk::term::shown_safely(std::string("Internal error: ") + e.what()).c_str());
    } catch (...) {
      return vesk::failed("Internal error");
    }
  }
}
