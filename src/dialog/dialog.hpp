// How prompt-driven commands end: the closing line of the dialog and the final result.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::dialog {

// The success value of a prompt-driven command: its closing message, "Done" when absent.
struct DialogResult {
  std::optional<std::string> message;
};

// The text form of a record for a line of a prompt dialog.
class DialogInfo {
 public:
  virtual ~DialogInfo() = default;
  virtual std::string to_dialog_info() const = 0;
};

// Writes the closing line of a prompt-driven command and returns what the command ends
// with: success (also for a Python "SystemExit: 0"), Failed for an interrupted prompt, or
// the error passed in. A failure to write the closing line becomes an Io error.
error::Status handle_dialog_result(Result<DialogResult> result);

// The same, writing the closing line to `out` instead of standard error (for tests).
error::Status handle_dialog_result(Result<DialogResult> result, std::FILE* out);

}  // namespace vesk::dialog
