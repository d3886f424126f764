#include "config/config.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "util/util.hpp"

namespace vesk::config {

namespace {

// A path as text, with bytes that are not valid UTF-8 shown as U+FFFD.
std::string path_text(const std::filesystem::path& path) { return util::lossy_text(path.string()); }

// The whole file as bytes: "Cannot read" when it cannot be opened, the I/O error when a
// read fails.
Result<std::string> read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int code = errno;
    return Error::general(
        fmt::format("Cannot read {}: {}", path_text(path), error::IoError::from_errno(code).to_string()));
  }
  std::string text;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      return Error::from_errno(code);
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// The lines of the source, to quote the one a report points at.
std::string_view source_line(std::string_view text, std::size_t line) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) {
    auto nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  auto end = text.find('\n', start);
  std::string_view l = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  return l;
}

// Number of characters of a UTF-8 text (the unit of TOML columns).
std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A parse report: the position line, the quoted source line with carets under the span,
// and the reason.
//
//   TOML parse error at line 2, column 8
//     |
//   2 | help = 5
//     |        ^
//   invalid type: integer `5`, expected a string
std::string report(std::string_view text, const toml::source_region& where, std::string_view reason) {
  std::size_t line = where.begin.line == 0 ? 1 : where.begin.line;
  std::size_t column = where.begin.column == 0 ? 1 : where.begin.column;
  std::string_view quoted = source_line(text, line);
  std::size_t marks = 1;
  if (where.end.line == where.begin.line && where.end.column > where.begin.column)
    marks = where.end.column - where.begin.column;
  std::size_t line_chars = char_count(quoted);
  if (column - 1 < line_chars && column - 1 + marks > line_chars) marks = line_chars - (column - 1);
  if (marks == 0) marks = 1;
  std::string number = std::to_string(line);
  std::string gutter(number.size(), ' ');
  std::string out = fmt::format("TOML parse error at line {}, column {}\n", line, column);
  out += fmt::format("{} |\n", gutter);
  out += fmt::format("{} | {}\n", number, quoted);
  out += fmt::format("{} | {}{}\n", gutter, std::string(column - 1, ' '), std::string(marks, '^'));
  out += reason;
  out += '\n';
  return out;
}

// What a value is, in the words of a wrong-type report.
std::string found_text(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return fmt::format("string {}", debug::quote(node.as_string()->get()));
    case toml::node_type::integer:
      return fmt::format("integer `{}`", node.as_integer()->get());
    case toml::node_type::floating_point:
      return fmt::format("floating point `{}`", debug::float_debug(node.as_floating_point()->get()));
    case toml::node_type::boolean:
      return fmt::format("boolean `{}`", node.as_boolean()->get() ? "true" : "false");
    case toml::node_type::table:
      return "map";
    case toml::node_type::array:
      return "sequence";
    default:
      return "datetime";
  }
}

std::string wrong_type(std::string_view text, const toml::node& node, std::string_view expected) {
  return report(text, node.source(), fmt::format("invalid type: {}, expected {}", found_text(node), expected));
}

Result<std::optional<std::string>> optional_string(std::string_view text, const toml::table& table,
                                                   std::string_view key) {
  const toml::node* node = table.get(key);
  if (!node) return std::optional<std::string>();
  if (!node->is_string()) return Error::general(wrong_type(text, *node, "a string"));
  return std::optional<std::string>(node->as_string()->get());
}

Result<Profile> read_profile(std::string_view text, const toml::node& node) {
  if (!node.is_table()) return Error::general(wrong_type(text, node, "struct Profile"));
  const toml::table& table = *node.as_table();
  Profile p;
  p.help = VESK_TRY(optional_string(text, table, "help"));
  p.secrets = VESK_TRY(optional_string(text, table, "secrets"));
  p.log_dir = VESK_TRY(optional_string(text, table, "log_dir"));
  if (const toml::node* env = table.get("env")) {
    if (!env->is_table()) return Error::general(wrong_type(text, *env, "a map"));
    for (const auto& [key, value] : *env->as_table()) {
      if (!value.is_string()) return Error::general(wrong_type(text, value, "a string"));
      p.env[std::string(key.str())] = value.as_string()->get();
    }
  }
  return p;
}

Result<std::map<std::string, Profile>> read_profiles(std::string_view text, const toml::table& root) {
  std::map<std::string, Profile> out;
  const toml::node* profiles = root.get("profiles");
  if (!profiles) return out;
  if (!profiles->is_table()) return Error::general(wrong_type(text, *profiles, "a map"));
  for (const auto& [name, node] : *profiles->as_table())
    out[std::string(name.str())] = VESK_TRY(read_profile(text, node));
  return out;
}

}  // namespace

void debug_fmt(debug::Formatter& f, const Profile& p) {
  f.record("Profile")
      .field("help", p.help)
      .field("secrets", p.secrets)
      .field("log_dir", p.log_dir)
      .field("env", p.env)
      .finish();
}

Result<Config> Config::parse(std::string_view text, const std::filesystem::path& path) {
  toml::table root;
  try {
    root = toml::parse(text, path.string());
  } catch (const toml::parse_error& e) {
    return Error::general(report(text, e.source(), e.description()));
  }
  Config config;
  config.profiles = VESK_TRY(read_profiles(text, root));
  config.path = path;
  return config;
}

Result<Config> Config::from_file(const std::filesystem::path& path) {
  std::string text = VESK_TRY(read_file(path));
  if (!util::valid_utf8(text))
    return Error::io(error::IoError::custom(error::IoKind::InvalidData, "stream did not contain valid UTF-8"));
  return parse(text, path);
}

Result<std::optional<Config>> Config::try_from_arg(const std::optional<std::filesystem::path>& path) {
  Result<Config> loaded = [&]() -> Result<Config> {
    if (path) return from_file(*path);
    std::optional<std::filesystem::path> found = VESK_TRY(util::find_try_parents("vesk.toml"));
    if (!found) return Error::io(error::IoError::custom(error::IoKind::NotFound, "vesk.toml not found"));
    return from_file(*found);
  }();
  if (loaded) return std::optional<Config>(std::move(loaded).value());
  if (loaded.error().is_io_kind(error::IoKind::NotFound)) return std::optional<Config>();
  return std::move(loaded).error();
}

}  // namespace vesk::config
