#include "commands/log/common/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <fmt/format.h>
#include <utf8proc.h>

#include "commands/log/common/spec.hpp"
#include "debug/debug.hpp"

namespace vesk::commands::log::common {

namespace {

constexpr std::string_view kScheme = "file://";
constexpr std::string_view kDeletedSuffix = ".deleted";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The last component of a path (trailing slashes ignored); empty for none, "." or "..".
std::string_view file_name(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "." || name == "..") return {};
  return name;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string> local_path(std::string_view name) {
  if (!name.starts_with(kScheme)) return std::nullopt;
  return percent_decode(name.substr(kScheme.size()));
}

std::optional<std::string> local_file(std::string_view name) {
  auto path = local_path(name);
  if (!path) return path;
  std::string raw(name.substr(kScheme.size()));
  struct stat st {};
  if (*path != raw && ::lstat(path->c_str(), &st) != 0 && errno == ENOENT && ::lstat(raw.c_str(), &st) == 0)
    return raw;
  return path;
}

bool is_soft_deleted(std::string_view path) {
  auto name = file_name(path);
  auto dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0 && name.substr(dot + 1) == "deleted";
}

std::string quoted_file_name(std::string_view path) {
  return debug::quote(file_name(path), {.invalid_as_hex = true, .escape_single_quote = true});
}

Result<bool> rename_no_replace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int e = errno;
  if (e == EEXIST) return false;
  if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP) return Error::from_errno(e);
  // A file system that cannot rename without replacing: give the file its new name as a
  // second link, which fails when the name is taken, then drop the old name.
  if (::link(from.c_str(), to.c_str()) != 0) {
    e = errno;
    if (e == EEXIST) return false;
    return Error::from_errno(e);
  }
  if (::unlink(from.c_str()) != 0) {
    e = errno;
    ::unlink(to.c_str());
    return Error::from_errno(e);
  }
  return true;
}

Result<bool> SelectedLog::delete_(bool permanent) const {
  auto path = local_file(name);
  if (!path) return Error::general("log file type not supported");
  if (permanent) {
    if (::unlink(path->c_str()) != 0) return Error::from_errno(errno);
    return true;
  }
  std::string target = *path + std::string(kDeletedSuffix);
  auto taken = [&] { return Error::general("Deleted file already exists for " + quoted_file_name(*path)); };
  if (is_soft_deleted(*path)) {
    // Already soft-deleted: left alone, unless a further ".deleted" file is in the way.
    if (::access(target.c_str(), F_OK) == 0 || errno != ENOENT) return taken();
    return false;
  }
  if (!VESK_TRY(rename_no_replace(*path, target))) return taken();
  return true;
}

Result<bool> SelectedLog::restore() const {
  auto path = local_file(name);
  if (!path) return Error::general("log file type not supported");
  if (!is_soft_deleted(*path)) return false;
  std::string target = path->substr(0, path->size() - kDeletedSuffix.size());
  if (!VESK_TRY(rename_no_replace(*path, target)))
    return Error::general("Restored file already exists for " + quoted_file_name(*path));
  return true;
}

}  // namespace vesk::commands::log::common
