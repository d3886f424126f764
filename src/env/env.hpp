// The project's `.env` file: KEY=VALUE lines loaded into the process environment at start.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/error.hpp"

namespace vesk::env {

struct Entry {
  std::string key;
  std::string value;
  // Where the value stands in the parsed text, as written: quotes included, a comment and
  // the blanks around it not. Empty (both at the place after "=") for an empty value.
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

struct ParseError {
  std::size_t line;  // 1-based line of the entry that could not be read
  std::string message;
};

struct Parsed {
  std::vector<Entry> entries;
  std::optional<ParseError> error;  // the first error; entries holds those before it
};

// Parses the text of a `.env` file:
//   KEY=VALUE, optionally preceded by "export "; blanks around "=" are allowed;
//   blank lines and lines starting with "#" are skipped;
//   unquoted values end at " #" (a comment) and lose surrounding blanks;
//   'single quoted' values are literal; "double quoted" values know \n, \", \\;
//   quoted values may span lines.
Parsed parse(std::string_view text);

// Finds the first regular file ".env" in the current directory or a parent, and sets each
// of its variables that is not already set. Returns the file's path; an I/O error of kind
// NotFound when there is none; the read or parse failure otherwise (naming file and line).
Result<std::filesystem::path> load_dotenv();

// The start-up step: load_dotenv, where no file found is not an error.
error::Status init();

}  // namespace vesk::env
