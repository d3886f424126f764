/*
 * Parses .env text and loads it into the process environment. Parser walks the text once, keeping
 * a position and a line counter, and reads one entry per line that is neither blank nor a comment
 * until the first error. load_dotenv finds the nearest .env upward, reads it whole, parses it and
 * sets only variables that are unset. init treats a missing file as success.
 */
#include "env/env.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "logger/log.hpp"

namespace vesk::env {

constexpr std::string_view log_target = "vesk::env";

namespace {

bool is_key_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Digits and '.' may follow the first character of a key but not start it, so "a.b1" is a key and
// "1a" is not.
bool is_key_char(char c) { return is_key_start(c) || (c >= '0' && c <= '9') || c == '.'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

class Parser {
 public:
  explicit Parser(std::string_view text) : t_(text) {}

  // Each turn consumes a blank line, a comment line or one whole entry with its line end, and
  // stops at the first entry that fails.
  Parsed run() {
    Parsed out;
    while (pos_ < t_.size()) {
      skip_blanks();
      if (at_line_end()) {
        next_line();
        continue;
      }
      if (t_[pos_] == '#') {
        skip_to_line_end();
        next_line();
        continue;
      }
      // The line is taken before reading, because a quoted value spanning lines moves line_
      // forward.
      const std::size_t entry_line = line_;
      std::string message;
      auto entry = read_entry(message);
      if (!entry) {
        out.error = ParseError{entry_line, std::move(message)};
        return out;
      }
      out.entries.push_back(std::move(*entry));
    }
    return out;
  }

 private:
  // A lone '\r' is not a line end; only '\n' or "\r\n" ends a line.
  bool at_line_end() const { return pos_ >= t_.size() || t_[pos_] == '\n' || t_.substr(pos_, 2) == "\r\n"; }
  void skip_blanks() {
    while (pos_ < t_.size() && is_blank(t_[pos_])) ++pos_;
  }
  void skip_to_line_end() {
    while (!at_line_end()) ++pos_;
  }
  // A line is counted only when a '\n' is consumed; at the end of the text this does nothing.
  void next_line() {
    if (pos_ < t_.size() && t_[pos_] == '\r') ++pos_;
    if (pos_ < t_.size() && t_[pos_] == '\n') {
      ++pos_;
      ++line_;
    }
  }

  std::optional<Entry> read_entry(std::string& message) {
    // The prefix needs a blank after it, so "exported=1" and "export=1" are read with keys
    // "exported" and "export".
    if (t_.substr(pos_, 7) == "export " || t_.substr(pos_, 7) == "export\t") {
      pos_ += 7;
      skip_blanks();
    }
    Entry e;
    if (pos_ >= t_.size() || !is_key_start(t_[pos_])) {
      message = "expected a variable name";
      return std::nullopt;
    }
    while (pos_ < t_.size() && is_key_char(t_[pos_])) e.key.push_back(t_[pos_++]);
    skip_blanks();
    if (pos_ >= t_.size() || t_[pos_] != '=') {
      message = fmt::format("expected '=' after {}", e.key);
      return std::nullopt;
    }
    ++pos_;
    skip_blanks();
    // value_begin sits at the opening quote when there is one, so the recorded span includes the
    // quotes.
    e.value_begin = pos_;
    if (pos_ < t_.size() && (t_[pos_] == '\'' || t_[pos_] == '"')) {
      if (!read_quoted(e.value, message)) return std::nullopt;
      // For a quoted value the span ends just past the closing quote.
      e.value_end = pos_;
      // After the closing quote only blanks and a comment may follow.
      skip_blanks();
      if (pos_ < t_.size() && t_[pos_] == '#') skip_to_line_end();
      if (!at_line_end()) {
        message = fmt::format("unexpected text after the quoted value of {}", e.key);
        return std::nullopt;
      }
    } else {
      std::size_t start = pos_;
      while (!at_line_end()) {
        // A '#' starts a comment only after a blank, so "a#b" stays whole; a '#' right at the
        // start is kept too, so "K= #x" gives "#x".
        if (t_[pos_] == '#' && pos_ > start && is_blank(t_[pos_ - 1])) break;
        ++pos_;
      }
      std::string_view v = t_.substr(start, pos_ - start);
      while (!v.empty() && is_blank(v.back())) v.remove_suffix(1);
      e.value = v;
      e.value_end = start + v.size();
      skip_to_line_end();
    }
    next_line();
    return e;
  }

  bool read_quoted(std::string& value, std::string& message) {
    // Single quotes keep everything literally, backslashes included; only double quotes process
    // escapes.
    const char q = t_[pos_++];
    while (pos_ < t_.size()) {
      char c = t_[pos_++];
      if (c == q) return true;
      // Line breaks inside the quotes keep line_ in step, so a later error reports the right line.
      if (c == '\n') ++line_;
      if (q == '"' && c == '\\' && pos_ < t_.size()) {
        char n = t_[pos_++];
        switch (n) {
          case 'n': value += '\n'; break;
          case '"': value += '"'; break;
          case '\\': value += '\\'; break;
          default:
            // Other backslashes stand as written.
            value += '\\';
            value += n;
            // A backslash before a line break consumes the '\n' here, so it is counted on this
            // path rather than by the check above.
            if (n == '\n') ++line_;
        }
        continue;
      }
      value += c;
    }
    // Reaching the end of the text before the closing quote fails the whole entry.
    message = q == '"' ? "unterminated double-quoted value" : "unterminated single-quoted value";
    return false;
  }

  std::string_view t_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
};

// The first regular file ".env" upward from the current directory.
Result<std::filesystem::path> find_dotenv() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) return Error::io(error::IoError::from_error_code(ec));
  while (true) {
    std::filesystem::path candidate = dir / ".env";
    auto st = std::filesystem::status(candidate, ec);
    if (!ec && std::filesystem::is_regular_file(st)) return candidate;
    // A missing file or a path part that is not a directory means keep climbing; any other status
    // error ends the search.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      return Error::io(error::IoError::from_error_code(ec));
    // The root has no relative part, so the search stops after the root has been checked.
    if (!dir.has_relative_path()) break;
    dir = dir.parent_path();
  }
  // init recognises this NotFound kind as no file at all.
  return Error::io(error::IoError::custom(error::IoKind::NotFound, "not found"));
}

}  // namespace

Parsed parse(std::string_view text) { return Parser(text).run(); }

Result<std::filesystem::path> load_dotenv() {
  std::filesystem::path path = VESK_TRY(find_dotenv());
  // Binary mode leaves "\r\n" as written; the parser handles both line ends itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // errno is captured at once, before any later call can change it.
    int code = errno;
    return Error::general(fmt::format("Cannot read {}: {}", path.string(), error::IoError::from_errno(code).to_string()));
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    int code = errno;
    return Error::general(fmt::format("Cannot read {}: {}", path.string(), error::IoError::from_errno(code).to_string()));
  }
  Parsed parsed = parse(buf.str());
  if (parsed.error)
    return Error::general(fmt::format("Cannot load {}: line {}: {}", path.string(), parsed.error->line, parsed.error->message));
  for (const Entry& e : parsed.entries) {
    // Variables that are already set keep their values.
    if (std::getenv(e.key.c_str()) == nullptr) ::setenv(e.key.c_str(), e.value.c_str(), 0);
  }
  return path;
}

error::Status init() {
  auto loaded = load_dotenv();
  if (!loaded) {
    if (loaded.error().is_io_kind(error::IoKind::NotFound)) return {};
    return std::move(loaded).error();
  }
  LOG_DEBUG("Using env from {}", loaded->string());
  return {};
}

}  // namespace vesk::env
