#include "commands/log/common/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "commands/log/common/spec.hpp"
#include "debug/debug.hpp"

namespace vesk::commands::log::common {

namespace {

constexpr std::string_view kScheme = "file://";
constexpr std::string_view kDeletedSuffix = ".deleted";
constexpr debug::Quoting kQuoting{.invalid_as_hex = true, .escape_single_quote = true};

// `path` without the slashes that end it ("/" stays).
std::string_view trim_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// The last component of a path (trailing slashes ignored); empty for none, "." or "..".
std::string_view file_name(std::string_view path) {
  path = trim_slashes(path);
  auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "." || name == "..") return {};
  return name;
}

// The path of the file that an operation on the log `name` changes. Fails with "log file
// type not supported" for a name that is not "file://", and with "log file path holds a NUL
// byte: \"...\"" for one that the system calls would cut short at the NUL.
Result<std::string> operated_path(std::string_view name) {
  auto path = local_path(name);
  if (!path) return Error::general("log file type not supported");
  if (path->find('\0') != std::string::npos)
    return Error::general("log file path holds a NUL byte: " + debug::quote(*path, kQuoting));
  return *std::move(path);
}

}  // namespace

std::optional<std::string> local_path(std::string_view name) {
  if (!name.starts_with(kScheme)) return std::nullopt;
  return std::string(name.substr(kScheme.size()));
}

bool is_soft_deleted(std::string_view path) {
  auto name = file_name(path);
  auto dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0 && name.substr(dot + 1) == "deleted";
}

std::string quoted_file_name(std::string_view path) {
  return debug::quote(file_name(path), kQuoting);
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
  auto path = VESK_TRY(operated_path(name));
  if (permanent) {
    if (::unlink(path.c_str()) != 0) return Error::from_errno(errno);
    return true;
  }
  std::string target = std::string(trim_slashes(path)) + std::string(kDeletedSuffix);
  auto taken = [&] { return Error::general("Deleted file already exists for " + quoted_file_name(path)); };
  if (is_soft_deleted(path)) {
    // Already soft-deleted: left alone, unless a further ".deleted" file is in the way.
    if (::access(target.c_str(), F_OK) == 0 || errno != ENOENT) return taken();
    return false;
  }
  if (!VESK_TRY(rename_no_replace(path, target))) return taken();
  return true;
}

Result<bool> SelectedLog::restore() const {
  auto path = VESK_TRY(operated_path(name));
  if (!is_soft_deleted(path)) return false;
  auto stem = trim_slashes(path);
  std::string target(stem.substr(0, stem.size() - kDeletedSuffix.size()));
  if (!VESK_TRY(rename_no_replace(path, target)))
    return Error::general("Restored file already exists for " + quoted_file_name(path));
  return true;
}

}  // namespace vesk::commands::log::common
