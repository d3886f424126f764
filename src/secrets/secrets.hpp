// The decrypted secrets of a profile: `sops -d FILE` read as a JSON object of strings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "error/error.hpp"

namespace vesk::secrets {

// What a finished child process left behind.
struct Output {
  int wait_status = 0;  // as waitpid reports it
  std::string out;
  std::string err;
};

// Runs `program` (looked up on PATH) with `args`, standard input from the null device and
// both outputs captured in full. An error only when the program cannot be started; the
// text is the debug text of the operating-system error.
Result<Output> run_captured(const std::string& program, const std::vector<std::string>& args);

class Secrets {
 public:
  Secrets() = default;
  explicit Secrets(std::unordered_map<std::string, std::string> values) : values_(std::move(values)) {}

  // Decrypts the file with `sops -d`.
  static Result<Secrets> from_file(const std::filesystem::path& path);
  // Reads decrypted output, all of it: a JSON object whose values are all strings. A NUL
  // outside a string is a syntax error where it stands, like any other stray character.
  static Result<Secrets> parse(std::string_view json);

  // `value` with every "{NAME}" of a known secret replaced by the secret.
  std::string apply(std::string_view value) const;

  const std::unordered_map<std::string, std::string>& values() const { return values_; }

 private:
  std::unordered_map<std::string, std::string> values_;
};

// The debug text of a process result: Output { status: ExitStatus(unix_wait_status(N)),
// stdout: "", stderr: "..." }, the error output shown as a list of bytes when it is not UTF-8;
// standard output, decrypted text, is shown only by its size ("<7 bytes not shown>").
std::string output_debug_text(const Output& output);

}  // namespace vesk::secrets
