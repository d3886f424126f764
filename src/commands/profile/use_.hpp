// `profile use`: make a profile active for later runs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::profile::use_ {

struct Args {
  std::string profile;
};

error::Status main(Args args, const config::Config& config);

// `text` (a `.env` file, perhaps empty) with every `VESK_PROFILE` entry's value replaced by
// `name` (in single quotes where the value was quoted, or `name` is empty) and the rest kept
// byte for byte (an `export ` before an entry, blanks, comments, line ends); with a
// `VESK_PROFILE=` line added at the end when there is none, ending as the file's first line
// does (at the start when the text ends in a lone CR). Fails, naming `path`, when `text`
// cannot be read as a `.env` file ("Cannot update {path}: line {n}: {message}") or when the
// result would not read back with `name` in force and every other entry unchanged.
Result<std::string> with_profile(std::string_view text, std::string_view name, const std::filesystem::path& path);

}  // namespace vesk::commands::profile::use_
