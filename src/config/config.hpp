// The configuration file vesk.toml: the project's named profiles.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "debug/debug.hpp"
#include "error/error.hpp"

namespace vesk::config {

struct Profile {
  std::optional<std::string> help;
  std::optional<std::string> secrets;
  std::optional<std::string> log_dir;
  std::map<std::string, std::string> env;
};

// Record `Profile` with its four fields.
void debug_fmt(debug::Formatter& f, const Profile& p);

// How deep a configuration may nest: the parts of its table header, plus, on the way to each
// value, the parts of every dotted key and every open array or inline table. Deeper text is
// refused before it is parsed (the parser's recursion follows this depth).
inline constexpr std::size_t kMaxKeyDepth = 1000;

// A place in a text: line and column counted from 1, the column in characters.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
  bool operator==(const TextPosition&) const = default;
};

// The start of the first key, table header or bracket of the TOML `text` that takes it past
// kMaxKeyDepth; nothing when it stays within. Strings and comments are passed over; text that
// is not TOML is measured all the same.
std::optional<TextPosition> too_deep(std::string_view text);

// The most a configuration file may hold, in bytes.
inline constexpr std::size_t kMaxFileBytes = 8u << 20;

struct Config {
  std::filesystem::path path = "vesk.toml";
  std::map<std::string, Profile> profiles;

  // The --config file, else the nearest vesk.toml upward; absent when none is found.
  static Result<std::optional<Config>> try_from_arg(const std::optional<std::filesystem::path>& path);
  // Reads and parses one file of at most kMaxFileBytes; `path` is kept as given.
  static Result<Config> from_file(const std::filesystem::path& path);
  // Parses the text of a configuration file that was read from `path`.
  static Result<Config> parse(std::string_view text, const std::filesystem::path& path);
  static Config default_config() { return Config{}; }
};

}  // namespace vesk::config
