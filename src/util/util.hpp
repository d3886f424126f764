// Small path and text helpers shared by the commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/error.hpp"

namespace vesk::util {

// The part of `text` before its first line feed (all of it when there is none), and
// whether `text` holds a line feed.
std::pair<std::string_view, bool> first_line(std::string_view text);

// The lines of `text` split at each line feed, without their line feeds: one more than
// there are line feeds, so "" gives one empty line and "a\n" gives "a" and "".
std::vector<std::string_view> split_lines(std::string_view text);

// The first `n` bytes of `text` (a short form of an ID); the whole text when it is not longer or
// when byte `n` falls inside a UTF-8 character.
std::string_view byte_prefix(std::string_view text, std::size_t n);

// `path` shortened to `width` terminal columns: the whole path when it fits, else its head,
// "…/" and its last component, else the component alone, else the component cut with "…".
// Never cuts inside a UTF-8 character; width 0 gives the empty text.
std::string fit_path_name(std::string_view path, std::size_t width);

// The canonical path of the first entry `name` in the current directory or one of its
// parents; nothing when there is none; an I/O error for any failure other than "not found".
Result<std::optional<std::filesystem::path>> find_try_parents(const std::filesystem::path& name);

// `text` split at every ":" into paths, empty pieces included.
std::vector<std::filesystem::path> split_paths(std::string_view text);
// The paths of `option` when given, else of the environment variable `variable`, split as
// `split_paths` does; an empty list when neither is there.
std::vector<std::filesystem::path> split_path_or_env(const std::optional<std::string>& option,
                                                     const std::string& variable);

// The current directory, or the error "Cannot find the current directory: {reason}" (it was
// removed, say).
Result<std::filesystem::path> current_dir();

// `path` relative to the current directory when it lies below it, else `path` unchanged.
std::filesystem::path relpath(const std::filesystem::path& path);

// `text` wrapped to `width` columns, each line passed through `transform`, joined with line
// feeds (none at the end).
std::string wrap_map(std::string_view text, std::size_t width,
                     const std::function<std::string(std::string_view)>& transform);

// The value of an environment variable when it is set and holds valid UTF-8 text.
std::optional<std::string> env_var(const std::string& name);
// The value of an environment variable when it is set, byte for byte (a path need not be UTF-8).
std::optional<std::string> env_bytes(const std::string& name);


// Whether `text` is valid UTF-8.
bool valid_utf8(std::string_view text);

// `text` with every byte that does not belong to valid UTF-8 replaced by U+FFFD.
std::string lossy_text(std::string_view text);

// Writes `text` to standard output and flushes it; a write that fails (a full disk, a closed
// pipe) is an I/O error, e.g. "No space left on device (os error 28)".
error::Status write_stdout(std::string_view text);

// `text` without the white space at its end: every character with the Unicode White_Space
// property (line feeds, tabs, no-break and ideographic spaces included).
std::string_view trim_end(std::string_view text);

}  // namespace vesk::util
