#include "commands/profile/use_.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "commands/profile/status.hpp"
#include "debug/debug.hpp"
#include "logger/log.hpp"
#include "util/util.hpp"

namespace vesk::commands::profile::use_ {

constexpr std::string_view log_target = "vesk::commands::profile::use_";

namespace {

constexpr std::string_view kKey = "VESK_PROFILE=";

// Why `name` cannot stand as an unquoted value of a `.env` line, if it cannot: the line
// would break, a comment or quote would change what is read back, or blanks would be lost.
std::optional<std::string> unsafe_in_env_line(std::string_view name) {
  for (char c : name) {
    if (c == '\n' || c == '\r') return "a line break";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character";
    if (c == '#') return "'#'";
    if (c == '"' || c == '\'' || c == '`') return "a quote";
  }
  if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) return "a leading or trailing blank";
  return std::nullopt;
}

// Closes a descriptor once.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

struct Existing {
  std::string text;
  std::optional<mode_t> mode;  // permissions of the file found
  uid_t uid = 0;
  gid_t gid = 0;
};

// The file's bytes when it exists; nothing when nothing is there.
Result<std::optional<Existing>> read_existing(const std::filesystem::path& path) {
  Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fd.fd < 0) {
    if (errno == ENOENT) return std::optional<Existing>();
    return Error::from_errno(errno);
  }
  Existing e;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return Error::from_errno(errno);
  e.mode = st.st_mode & 07777;
  e.uid = st.st_uid;
  e.gid = st.st_gid;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error::from_errno(errno);
    }
    if (n == 0) break;
    e.text.append(buf, static_cast<std::size_t>(n));
  }
  if (!util::valid_utf8(e.text))
    return Error::io(error::IoError::custom(error::IoKind::InvalidData, "stream did not contain valid UTF-8"));
  return std::optional<Existing>(std::move(e));
}

// Lines with their endings exactly as in the text; the last may have none.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::size_t len = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(0, len));
    text.remove_prefix(len);
  }
  return lines;
}

mode_t creation_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Replaces the file at `path` by `content` through a temporary file in the same
// directory, so the old file stays whole until the new one is complete.
error::Status replace_file(const std::filesystem::path& path, std::string_view content,
                           const std::optional<Existing>& existing) {
  std::filesystem::path dir = path.parent_path();
  std::string tmpl = ((dir.empty() ? std::filesystem::path(".") : dir) / ".env.vesk-XXXXXX").string();
  int raw = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (raw < 0) return Error::from_errno(errno);
  Fd fd{raw};
  auto fail = [&](int code) -> error::Status {
    ::unlink(tmpl.c_str());
    return Error::from_errno(code);
  };
  if (existing) {
    // Ownership is kept where the process may keep it; permissions always.
    if (::fchown(fd.fd, existing->uid, existing->gid) != 0) { /* another owner: keep ours */ }
    if (::fchmod(fd.fd, *existing->mode) != 0) return fail(errno);
  } else if (::fchmod(fd.fd, creation_mode()) != 0) {
    return fail(errno);
  }
  while (!content.empty()) {
    ssize_t n = ::write(fd.fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd.fd) != 0) return fail(errno);
  int closed = ::close(fd.fd);
  fd.fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(tmpl.c_str(), path.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace

error::Status main(Args args, const config::Config& config) {
  const std::string& name = args.profile;
  auto found = config.profiles.find(name);
  if (found == config.profiles.end())
    return Error::general(fmt::format(
        "Profile '{}' not defined in {}\n\nTry 'vesk profile list' for a list of profiles.", name,
        util::lossy_text(config.path.string())));
  LOG_DEBUG("Using {}: {}", name, debug::compact(found->second));

  const std::filesystem::path env_path = config.path.parent_path() / ".env";
  if (auto why = unsafe_in_env_line(name))
    return Error::general(fmt::format("Profile name {} cannot be written to {}: it holds {}", debug::quote(name),
                                      util::lossy_text(env_path.string()), *why));

  // A link is followed, so that the file it points at is the one replaced.
  std::filesystem::path target = env_path;
  std::error_code ec;
  if (std::filesystem::is_symlink(env_path, ec)) {
    auto resolved = std::filesystem::weakly_canonical(env_path, ec);
    if (!ec) target = resolved;
  }

  std::optional<Existing> existing = VESK_TRY(read_existing(target));
  std::vector<std::string_view> lines;
  if (existing) lines = split_lines(existing->text);
  const std::string_view ending = !lines.empty() && lines[0].ends_with("\r\n") ? "\r\n" : "\n";
  const std::string new_line = std::string(kKey) + name + std::string(ending);

  std::string content;
  bool replaced = false;
  for (std::string_view line : lines) {
    if (line.starts_with(kKey)) {
      content += new_line;
      replaced = true;
    } else {
      content += line;
    }
  }
  if (!replaced) {
    // A last line without an ending gets one, so the new line stands on its own.
    if (!content.empty() && content.back() != '\n') content += ending;
    content += new_line;
  }
  VESK_TRY(replace_file(target, content, existing));

  std::string out = status::profile_status(name, config.path, env_path, false) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return {};
}

}  // namespace vesk::commands::profile::use_
