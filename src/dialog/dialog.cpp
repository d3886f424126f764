/*
 * Turns the result of a prompt-driven command into its closing line and its final status. Both
 * handle_dialog_result overloads pass the result to finish with a different closer: one writes
 * through the prompt outro functions, the other formats with the theme and writes to a given
 * stream. finish picks the text and whether the line is a cancelled one. A failure of the closer
 * is returned in place of the command's own error.
 */
#include "dialog/dialog.hpp"

#include <cerrno>
#include <functional>
#include <string_view>

#include "prompt/prompt.hpp"
#include "prompt/theme.hpp"
#include "py/exception.hpp"
#include "term/style.hpp"

namespace vesk::dialog {

namespace {

// Writes one closing line: the success line or the cancelled line.
using Closer = std::function<error::Status(bool cancelled, std::string_view text)>;

error::Status finish(Result<DialogResult> result, const Closer& close) {
  if (result.ok()) {
    const auto& message = result.value().message;
    VESK_TRY(close(false, message ? *message : "Done"));
    return {};
  }
  Error err = std::move(result).error();
  if (auto* py = err.get<Error::Py>()) {
    // A Python exit whose text is exactly "SystemExit: 0" counts as success and writes no closing
    // line.
    if (py->exception && py::exception_text(*py->exception) == "SystemExit: 0") return {};
    VESK_TRY(close(true, "Error\n"));
    return err;
  }
  // An interrupted prompt writes no line and becomes Failed, so the I/O error itself is dropped.
  if (err.is_io_kind(error::IoKind::Interrupted)) return Error::failed();
  if (err.is<Error::Failed>()) {
    VESK_TRY(close(true, "Error"));
    return err;
  }
  if (err.is<Error::Canceled>()) {
    VESK_TRY(close(true, "Canceled"));
    return err;
  }
  VESK_TRY(close(true, "Error\n"));
  return err;
}

prompt::Text success_text(std::string_view text) { return prompt::Text(term::bright(term::Color::Green), text); }

}  // namespace

error::Status handle_dialog_result(Result<DialogResult> result) {
  return finish(std::move(result), [](bool cancelled, std::string_view text) {
    return cancelled ? prompt::outro_cancel(text) : prompt::outro(success_text(text));
  });
}

error::Status handle_dialog_result(Result<DialogResult> result, std::FILE* out) {
  return finish(std::move(result), [out](bool cancelled, std::string_view text) -> error::Status {
    std::string line;
    {
      // The block limits the theme reference to the formatting, so it has ended before the line is
      // written.
      prompt::ThemeRef theme;
      line = cancelled ? theme->format_outro_cancel(prompt::Text(text).shown())
                       : theme->format_outro(success_text(text).shown());
    }
    // A short write or a failed flush is reported from errno, with EIO used when errno is zero.
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fflush(out) != 0)
      return Error::from_errno(errno ? errno : EIO);
    return {};
  });
}

}  // namespace vesk::dialog
