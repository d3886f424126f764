// The configuration file vesk.toml: the project's named profiles.
#pragma once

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

struct Config {
  std::filesystem::path path = "vesk.toml";
  std::map<std::string, Profile> profiles;

  // The --config file, else the nearest vesk.toml upward; absent when none is found.
  static Result<std::optional<Config>> try_from_arg(const std::optional<std::filesystem::path>& path);
  // Reads and parses one file; `path` is kept as given.
  static Result<Config> from_file(const std::filesystem::path& path);
  // Parses the text of a configuration file that was read from `path`.
  static Result<Config> parse(std::string_view text, const std::filesystem::path& path);
  static Config default_config() { return Config{}; }
};

}  // namespace vesk::config
