#include "dialog/dialog.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "py/exception.hpp"

namespace vesk::dialog {

namespace {

// Colours on standard error, by the usual terminal conventions.
bool stderr_colors() {
  if (const char* force = std::getenv("CLICOLOR_FORCE"); force && std::string_view(force) != "0") return true;
  if (!::isatty(STDERR_FILENO) || std::getenv("NO_COLOR")) return false;
  const char* term = std::getenv("TERM");
  if (!term || std::string_view(term) == "dumb") return false;
  const char* clicolor = std::getenv("CLICOLOR");
  return !(clicolor && std::string_view(clicolor) == "0");
}

constexpr std::string_view kBarEnd = "└";

// "└  {text}\n": the bar end bright black, the text in the given colour.
error::Status closing_line(std::FILE* out, bool color, std::string_view text, std::string_view text_color) {
  std::string line = color ? fmt::format("\x1b[90m{}\x1b[39m  {}{}\x1b[39m\n", kBarEnd, text_color, text)
                           : fmt::format("{}  {}\n", kBarEnd, text);
  if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fflush(out) != 0)
    return Error::from_errno(errno ? errno : EIO);
  return {};
}

error::Status success_line(std::FILE* out, bool color, std::string_view text) {
  return closing_line(out, color, text, "\x1b[92m");
}

error::Status cancel_line(std::FILE* out, bool color, std::string_view text) {
  return closing_line(out, color, text, "\x1b[31m");
}

}  // namespace

error::Status handle_dialog_result(Result<DialogResult> result) {
  return handle_dialog_result(std::move(result), stderr, stderr_colors());
}

error::Status handle_dialog_result(Result<DialogResult> result, std::FILE* out, bool color) {
  if (result.ok()) {
    const auto& message = result.value().message;
    VESK_TRY(success_line(out, color, message ? *message : "Done"));
    return {};
  }
  Error err = std::move(result).error();
  if (auto* py = err.get<Error::Py>()) {
    if (py->exception && py::exception_text(*py->exception) == "SystemExit: 0") return {};
    VESK_TRY(cancel_line(out, color, "Error\n"));
    return err;
  }
  if (err.is_io_kind(error::IoKind::Interrupted)) return Error::failed();
  if (err.is<Error::Failed>()) {
    VESK_TRY(cancel_line(out, color, "Error"));
    return err;
  }
  if (err.is<Error::Canceled>()) {
    VESK_TRY(cancel_line(out, color, "Canceled"));
    return err;
  }
  VESK_TRY(cancel_line(out, color, "Error\n"));
  return err;
}

}  // namespace vesk::dialog
