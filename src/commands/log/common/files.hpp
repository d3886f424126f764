// Log names as local files: their paths, soft-deleted forms and quoted file names. The
// operations on one selected log (SelectedLog::delete_ and restore) live beside these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "error/error.hpp"

namespace vesk::commands::log::common {

// The local path of a log name: the rest of a "file://" name, taken as written (no
// percent-decoding, no host part); none for any other scheme (compared case-sensitively).
std::optional<std::string> local_path(std::string_view name);

// Whether the path's extension is exactly "deleted" (slashes that end the path ignored, as
// for its file name).
bool is_soft_deleted(std::string_view path);

// The last component of `path` between double quotes, with quotes and backslashes escaped,
// control characters, combining marks and other unprintable characters written as escapes,
// and bytes that are not UTF-8 written as \xNN; a path without a file name gives "".
std::string quoted_file_name(std::string_view path);

// Renames `from` to `to` in one step unless `to` exists; false (nothing changed) when it does.
Result<bool> rename_no_replace(const std::string& from, const std::string& to);

}  // namespace vesk::commands::log::common
