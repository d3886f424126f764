/*
 * Repairs and checks UTF-8, reads environment variables, splits lines and path lists, shortens and
 * resolves paths, wraps text, writes to standard output and trims trailing white space. Character
 * boundaries come from `tuifw::decode_front`, and column counts from `display_width` and
 * `take_width`. `find_try_parents`, `current_dir` and `relpath` each read the process's current
 * directory afresh, so a change to it between calls is seen. The functions keep no state of their
 * own.
 */
#include "util/util.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "text/wrap.hpp"
#include "tuifw/measure.hpp"

namespace vesk::util {

namespace {

// `fit_path_name` sets aside one column for this mark whenever it cuts text.
constexpr std::string_view kEllipsis = "…";

}  // namespace

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const tuifw::Decoded d = tuifw::decode_front(text.substr(i));
    // A negative code point marks bytes that start no valid character; `d.bytes` says how many to
    // skip.
    if (d.code_point < 0) return false;
    i += d.bytes;
  }
  return true;
}

std::string lossy_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const tuifw::Decoded d = tuifw::decode_front(text.substr(i));
    // One replacement is written for each failed decode, however many bytes that failure covered.
    if (d.code_point < 0) out += "\xEF\xBF\xBD";
    else out.append(text.substr(i, d.bytes));
    i += d.bytes;
  }
  return out;
}

std::optional<std::string> env_var(const std::string& name) {
  auto v = env_bytes(name);
  // An unset variable and one holding invalid UTF-8 both give nullopt, so callers cannot tell them
  // apart.
  if (v && !valid_utf8(*v)) return std::nullopt;
  return v;
}

std::optional<std::string> env_bytes(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      // When the text ends in a line feed, this last piece is empty: "a\n" gives "a" and "".
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

std::pair<std::string_view, bool> first_line(std::string_view text) {
  auto nl = text.find('\n');
  if (nl == std::string_view::npos) return {text, false};
  return {text.substr(0, nl), true};
}

std::string_view byte_prefix(std::string_view text, std::size_t n) {
  // Byte `n` is the first byte left out; if it is a continuation byte, cutting there would split a
  // character. For "é" (two bytes) and n = 1, the whole text comes back.
  if (text.size() <= n || (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) return text;
  return text.substr(0, n);
}

std::string fit_path_name(std::string_view path, std::size_t width) {
  if (width == 0) return {};
  if (tuifw::display_width(path) <= width) return std::string(path);
  auto slash = path.rfind('/');
  std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t comp_width = tuifw::display_width(component);
  // Width is at least 1 here, so `width - 1` cannot wrap around.
  if (comp_width > width) return std::string(tuifw::take_width(component, width - 1)) + std::string(kEllipsis);
  // For example, "src/dir/file.txt" at width 12 gives "sr…/file.txt" (2 + 2 + 8 columns). At width
  // 9 or 10, only "file.txt" fits.
  if (width > comp_width + 2) {
    std::string out(tuifw::take_width(path, width - comp_width - 2));
    out += kEllipsis;
    out += '/';
    out += component;
    return out;
  }
  return std::string(component);
}

Result<std::optional<std::filesystem::path>> find_try_parents(const std::filesystem::path& name) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) return Error::io(error::IoError::from_error_code(ec));
  // Resolving links first means the climb goes through the real parent directories.
  dir = std::filesystem::canonical(dir, ec);
  if (ec) return Error::io(error::IoError::from_error_code(ec));
  while (true) {
    std::filesystem::path found = std::filesystem::canonical(dir / name, ec);
    if (!ec) return std::optional<std::filesystem::path>(found);
    // Only "not found" answers keep the search climbing; any other failure ends it as an I/O
    // error.
    if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      return Error::io(error::IoError::from_error_code(ec));
    // The root has no relative part, so the root is the last directory tried.
    if (!dir.has_relative_path()) return std::optional<std::filesystem::path>();
    dir = dir.parent_path();
  }
}

std::vector<std::filesystem::path> split_path_or_env(const std::optional<std::string>& option,
                                                     const std::string& variable) {
  std::optional<std::string> text = option;
  // A given option wins even when it is empty; "" then gives one empty path, not an empty list.
  if (!text) text = env_var(variable);
  if (!text) return {};
  return split_paths(*text);
}

std::vector<std::filesystem::path> split_paths(std::string_view text) {
  std::vector<std::filesystem::path> out;
  while (true) {
    auto colon = text.find(':');
    // With no colon, `substr(0, npos)` takes the rest, so "a::b" gives "a", "" and "b".
    out.emplace_back(std::string(text.substr(0, colon)));
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  return out;
}

Result<std::filesystem::path> current_dir() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec)
    return Error::general("Cannot find the current directory: " + error::IoError::from_error_code(ec).to_string());
  return dir;
}

std::filesystem::path relpath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  // A relative path, or a current directory that cannot be read, leaves the path as it is.
  if (ec || path.is_relative()) return path;
  auto p = path.begin();
  // `p` walks `path` in step with `c` and must match each component of the current directory.
  for (auto c = cwd.begin(); c != cwd.end(); ++c, ++p) {
    // A trailing separator shows as an empty last component; it matches anything.
    if (c->empty() && std::next(c) == cwd.end()) break;
    if (p == path.end() || *p != *c) return path;
  }
  std::filesystem::path rest;
  // A path equal to the current directory leaves `rest` empty.
  for (; p != path.end(); ++p) rest /= *p;
  return rest;
}

std::string wrap_map(std::string_view text, std::size_t width,
                     const std::function<std::string(std::string_view)>& transform) {
  std::string out;
  bool first = true;
  for (const auto& line : text::wrap(text, width)) {
    if (!first) out += '\n';
    out += transform(line);
    first = false;
  }
  return out;
}

error::Status write_stdout(std::string_view text) {
  // Clearing errno first means a failure that sets no errno is reported as EIO, not as some
  // earlier error.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return Error::from_errno(errno ? errno : EIO);
  return {};
}

namespace {

// The characters with the Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

}  // namespace

std::string_view trim_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    // The start of the last character: back over at most three continuation bytes.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80) --start;
    const tuifw::Decoded d = tuifw::decode_front(text.substr(start, end - start));
    // A malformed or non-space last character stops the trim, so invalid bytes are kept.
    if (d.bytes != end - start || d.code_point < 0 || !is_white_space(static_cast<char32_t>(d.code_point))) break;
    end = start;
  }
  return text.substr(0, end);
}

}  // namespace vesk::util
