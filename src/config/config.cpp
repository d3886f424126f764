#include "config/config.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "util/util.hpp"

namespace vesk::config {

namespace {

// A path as text, with bytes that are not valid UTF-8 shown as U+FFFD.
std::string path_text(const std::filesystem::path& path) { return util::lossy_text(path.string()); }

// The whole file as bytes: "Cannot read" when it cannot be opened or holds more than
// kMaxFileBytes, the I/O error when a read fails. A FIFO without a writer reads as empty
// rather than waiting for one.
Result<std::string> read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int code = errno;
    return Error::general(
        fmt::format("Cannot read {}: {}", path_text(path), error::IoError::from_errno(code).to_string()));
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    int code = errno;
    ::close(fd);
    return Error::from_errno(code);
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
    if (text.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
      ::close(fd);
      return Error::general(fmt::format("Cannot read {}: larger than {} MiB, too large for a configuration file",
                                        path_text(path), kMaxFileBytes >> 20));
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// The end of the TOML string that starts at `i`, counting the lines it spans. An unterminated
// single-line string ends at its line's end.
std::size_t skip_string(std::string_view t, std::size_t i, std::size_t& line, std::size_t& line_start) {
  const char q = t[i];
  const bool basic = q == '"';
  const std::string_view delim = basic ? "\"\"\"" : "'''";
  if (t.substr(i, 3) == delim) {
    i += 3;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '\n') {
        ++line;
        line_start = ++i;
      } else if (basic && c == '\\') {
        i += 1;
        if (i < t.size() && t[i] == '\n') {
          ++line;
          line_start = i + 1;
        }
        i += 1;
      } else if (c == q && t.substr(i, 3) == delim) {
        i += 3;
        // Up to two more quotes still belong to the string.
        for (int k = 0; k < 2 && i < t.size() && t[i] == q; ++k) ++i;
        return i;
      } else {
        ++i;
      }
    }
    return t.size();
  }
  for (++i; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\n') return i;
    if (c == q) return i + 1;
    if (basic && c == '\\' && i + 1 < t.size() && t[i + 1] != '\n') ++i;
  }
  return t.size();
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

// Characters of a source line quoted whole in a report; a longer line is cut after the span.
constexpr std::size_t kQuotedChars = 160;

// The first `n` characters of a UTF-8 text.
std::string_view first_chars(std::string_view text, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n) return text.substr(0, i);
  return text;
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
std::string report(std::string_view text, TextPosition begin, TextPosition end, std::string_view reason) {
  std::size_t line = begin.line == 0 ? 1 : begin.line;
  std::size_t column = begin.column == 0 ? 1 : begin.column;
  std::string_view quoted = source_line(text, line);
  std::size_t marks = 1;
  if (end.line == begin.line && end.column > begin.column) marks = end.column - begin.column;
  std::size_t line_chars = char_count(quoted);
  if (column - 1 < line_chars && column - 1 + marks > line_chars) marks = line_chars - (column - 1);
  if (marks == 0) marks = 1;
  // A long line is quoted up to the end of the span only.
  std::string cut;
  if (line_chars > kQuotedChars && column - 1 + marks < line_chars) {
    cut = std::string(first_chars(quoted, std::max(kQuotedChars, column - 1 + marks))) + "…";
    quoted = cut;
  }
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

std::string report(std::string_view text, const toml::source_region& where, std::string_view reason) {
  return report(text, {where.begin.line, where.begin.column}, {where.end.line, where.end.column}, reason);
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

std::optional<TextPosition> too_deep(std::string_view t) {
  struct Open {
    std::size_t depth;  // the depth inside the bracket
    bool table;         // an inline table, else an array
  };
  std::size_t line = 1, line_start = 0;
  std::size_t base = 0;          // parts of the current table header
  std::size_t depth = 0;         // reached so far on the way to the current key or value
  std::vector<Open> open;        // the arrays and inline tables open here
  bool statement_start = true;   // nothing but blanks and comments since the last statement
  bool in_header = false;
  bool expect_key = true;        // a chain here is a key (else a value, which adds nothing)
  bool in_chain = false;         // within a run of key parts joined by dots
  // Where the current chain starts: its line, the index of that line's start, its index.
  std::size_t chain_line = 1, chain_line_start = 0, chain_start = 0;
  auto position = [&](std::size_t at_line, std::size_t from, std::size_t i) {
    return TextPosition{at_line, char_count(t.substr(from, i - from)) + 1};
  };
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    switch (c) {
      case '\n':
        in_chain = false;
        if (in_header) {
          base = depth;
          in_header = false;
        }
        if (open.empty()) {
          depth = base;
          statement_start = expect_key = true;
        }
        ++line;
        line_start = ++i;
        continue;
      case ' ':
      case '\t':
      case '\r':
        ++i;
        continue;
      case '#':
        in_chain = false;
        while (i < t.size() && t[i] != '\n') ++i;
        continue;
      case '[':
      case '{':
        in_chain = false;
        if (c == '[' && open.empty() && statement_start) {
          in_header = expect_key = true;
          depth = 0;
          i += t.substr(i, 2) == "[[" ? 2 : 1;
        } else {
          if (++depth > kMaxKeyDepth) return position(line, line_start, i);
          open.push_back({depth, c == '{'});
          expect_key = c == '{';
          ++i;
        }
        statement_start = false;
        continue;
      case ']':
      case '}':
        in_chain = false;
        if (in_header) {
          base = depth;
          in_header = false;
        } else if (!open.empty()) {
          depth = open.back().depth - 1;
          open.pop_back();
        }
        expect_key = false;
        ++i;
        continue;
      case ',':
        in_chain = false;
        if (!open.empty()) {
          depth = open.back().depth;
          expect_key = open.back().table;
        }
        ++i;
        continue;
      case '=':
        in_chain = expect_key = statement_start = false;
        ++i;
        continue;
      default:
        break;
    }
    statement_start = false;
    if (!in_chain && expect_key) {
      in_chain = true;
      chain_line = line;
      chain_line_start = line_start;
      chain_start = i;
      if (++depth > kMaxKeyDepth) return position(line, line_start, i);
    }
    if (c == '.') {
      if (in_chain && ++depth > kMaxKeyDepth) return position(chain_line, chain_line_start, chain_start);
      ++i;
    } else if (c == '"' || c == '\'') {
      i = skip_string(t, i, line, line_start);
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

void debug_fmt(debug::Formatter& f, const Profile& p) {
  f.record("Profile")
      .field("help", p.help)
      .field("secrets", p.secrets)
      .field("log_dir", p.log_dir)
      .field("env", p.env)
      .finish();
}

Result<Config> Config::parse(std::string_view text, const std::filesystem::path& path) {
  if (auto at = too_deep(text))
    return Error::general(
        report(text, *at, *at, fmt::format("exceeded maximum key depth of {} in {}", kMaxKeyDepth, path_text(path))));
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
