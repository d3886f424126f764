#include "commands/profile/use_.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "commands/profile/status.hpp"
#include "debug/debug.hpp"
#include "env/env.hpp"
#include "logger/log.hpp"
#include "util/util.hpp"

namespace vesk::commands::profile::use_ {

constexpr std::string_view log_target = "vesk::commands::profile::use_";

namespace {

constexpr std::string_view kKey = "VESK_PROFILE";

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

Error not_regular(const std::filesystem::path& path) {
  return Error::general(fmt::format("Cannot update {}: not a regular file", util::lossy_text(path.string())));
}

// The file's bytes when it exists; nothing when nothing is there. Anything but a regular file
// is refused without waiting on it; a link found here is an error (links are followed before).
Result<std::optional<Existing>> read_existing(const std::filesystem::path& path) {
  Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW)};
  if (fd.fd < 0) {
    if (errno == ENOENT) return std::optional<Existing>();
    return Error::from_errno(errno);
  }
  Existing e;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return Error::from_errno(errno);
  if (!S_ISREG(st.st_mode)) return not_regular(path);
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

// What `path` names once every link on the way is followed, a relative target being relative
// to its link's folder; with its file type when something is there.
struct Final {
  std::filesystem::path path;
  std::optional<mode_t> type;
};

Result<Final> follow_links(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return Final{path, std::nullopt};
      return Error::from_errno(errno);
    }
    if (!S_ISLNK(st.st_mode)) return Final{path, st.st_mode & S_IFMT};
    std::error_code ec;
    std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) return Error::io(error::IoError::from_error_code(ec));
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return Error::from_errno(ELOOP);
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

// Whether `after` holds the same entries as `before` but for `VESK_PROFILE`, which it holds
// at least once, always with the value `name`.
bool reads_back(const env::Parsed& before, const env::Parsed& after, std::string_view name) {
  if (after.error) return false;
  auto others = [](const env::Parsed& p) {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const auto& e : p.entries)
      if (e.key != kKey) out.emplace_back(e.key, e.value);
    return out;
  };
  bool in_force = false;
  for (const auto& e : after.entries) {
    if (e.key != kKey) continue;
    if (e.value != name) return false;
    in_force = true;
  }
  return in_force && others(before) == others(after);
}

}  // namespace

Result<std::string> with_profile(std::string_view text, std::string_view name, const std::filesystem::path& path) {
  const env::Parsed parsed = env::parse(text);
  if (parsed.error)
    return Error::general(fmt::format("Cannot update {}: line {}: {}", util::lossy_text(path.string()),
                                      parsed.error->line, parsed.error->message));
  // A quoted value stays quoted: what follows its closing quote may not follow a bare word.
  // The name never holds a quote, so single quotes keep it literal.
  const std::string quoted = fmt::format("'{}'", name);
  std::string out;
  std::size_t kept = 0;
  bool replaced = false;
  for (const env::Entry& e : parsed.entries) {
    if (e.key != kKey) continue;
    out.append(text.substr(kept, e.value_begin - kept));
    const bool was_quoted = e.value_end > e.value_begin && (text[e.value_begin] == '\'' || text[e.value_begin] == '"');
    out += was_quoted || name.empty() ? quoted : std::string(name);
    kept = e.value_end;
    replaced = true;
  }
  out.append(text.substr(kept));
  if (!replaced) {
    const std::string_view ending = text.find("\r\n") < text.find('\n') ? "\r\n" : "\n";
    const std::string line = fmt::format("{}={}{}", kKey, name.empty() ? quoted : std::string(name), ending);
    if (out.ends_with('\r')) {
      // A line end after a last line ending in CR would change that line's value.
      out.insert(0, line);
    } else {
      // A last line without an ending gets one, so the new line stands on its own.
      if (!out.empty() && out.back() != '\n') out += ending;
      out += line;
    }
  }
  if (!reads_back(parsed, env::parse(out), name))
    return Error::general(fmt::format("Cannot update {}: the profile name {} would not read back",
                                      util::lossy_text(path.string()), debug::quote(name)));
  return out;
}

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

  // Links are followed, dangling or not: the file at the end of the chain is the one written.
  const Final target = VESK_TRY(follow_links(env_path));
  if (target.type && *target.type != S_IFREG) return not_regular(target.path);

  std::optional<Existing> existing = VESK_TRY(read_existing(target.path));
  const std::string content = VESK_TRY(with_profile(existing ? existing->text : std::string(), name, target.path));
  VESK_TRY(replace_file(target.path, content, existing));

  return util::write_stdout(status::profile_status(name, config.path, env_path, false) + "\n");
}

}  // namespace vesk::commands::profile::use_
