#include "secrets/secrets.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "debug/debug.hpp"
#include "util/util.hpp"

extern char** environ;

namespace vesk::secrets {

namespace {

// The name of an operating-system error's kind, as the debug text shows it.
std::string_view kind_name(int code) {
  switch (error::kind_from_errno(code)) {
    case error::IoKind::NotFound: return "NotFound";
    case error::IoKind::PermissionDenied: return "PermissionDenied";
    case error::IoKind::AlreadyExists: return "AlreadyExists";
    case error::IoKind::Interrupted: return "Interrupted";
    case error::IoKind::InvalidInput: return "InvalidInput";
    default: return "Uncategorized";
  }
}

std::string os_error_debug_text(int code) {
  return fmt::format("Os {{ code: {}, kind: {}, message: {} }}", code, kind_name(code),
                     debug::quote(std::strerror(code)));
}

// Captured output: a quoted text when it is UTF-8, else the list of its bytes.
std::string bytes_debug_text(const std::string& bytes) {
  if (util::valid_utf8(bytes)) return debug::quote(bytes);
  std::string out = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  return out + "]";
}

// Closes a descriptor once.
struct Fd {
  int fd = -1;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Reads both pipes until each reaches its end, whichever the child fills first.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_count = 2;
  char buf[65536];
  while (open_count > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;  // poll ignores negative descriptors
        --open_count;
      }
    }
  }
}

// A forward iterator over the decrypted text that records how far the JSON reader got,
// so that a value of the wrong type can be reported with its position.
struct CountingIter {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  const char** high = nullptr;

  reference operator*() const { return *p; }
  CountingIter& operator++() {
    ++p;
    if (high && p > *high) *high = p;
    return *this;
  }
  CountingIter operator++(int) {
    CountingIter old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CountingIter& o) const { return p == o.p; }
};

using Json = nlohmann::json;

// The JSON reader's own wording of a syntax error, without its prefix and position, and
// without the text it read ("; last read: '...'"), which may hold a secret. The lexer's
// messages and the token kinds it names are fixed texts; a number too large for a double is
// reported with its digits, so it gets a wording of its own.
std::string syntax_reason(std::string_view what, int id) {
  if (id == 406) return "number out of range";
  const auto dash = what.find(" - ");
  if (dash == std::string_view::npos) return "invalid JSON";
  std::string_view reason = what.substr(dash + 3);
  const auto read = reason.find("; last read: ");
  if (read != std::string_view::npos) reason = reason.substr(0, read);
  return std::string(reason);
}

// Builds the secrets from the reader's events, refusing anything but an object of strings.
// The decrypted text is secret: a reason names what is wrong and the JSON type found, never
// any of the text read.
class Reader : public nlohmann::json_sax<Json> {
 public:
  std::unordered_map<std::string, std::string> values;
  std::optional<std::string> reason;  // why reading stopped early
  std::size_t error_offset = 0;       // set for syntax errors
  bool syntax_error = false;
  bool stopped_at_end = false;        // the reader met the end of the input too soon

  bool null() override { return wrong("null"); }
  bool boolean(bool) override { return wrong("boolean"); }
  bool number_integer(number_integer_t) override { return wrong("integer"); }
  bool number_unsigned(number_unsigned_t) override { return wrong("integer"); }
  bool number_float(number_float_t, const string_t&) override { return wrong("floating point"); }
  bool string(string_t& v) override {
    if (depth_ != 1) return wrong("string");
    values[key_] = std::move(v);
    return true;
  }
  bool binary(binary_t&) override { return wrong("byte array"); }
  bool start_object(std::size_t) override {
    if (depth_ != 0) return wrong("map");
    ++depth_;
    return true;
  }
  bool key(string_t& v) override {
    key_ = std::move(v);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return wrong("sequence"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& ex) override {
    syntax_error = true;
    error_offset = position;
    std::string_view what = ex.what();
    if (what.find("unexpected end of input") != std::string_view::npos || last_token.empty()) {
      reason = depth_ == 0 ? "EOF while parsing a value" : "EOF while parsing an object";
      stopped_at_end = true;
    } else if (what.find("expected end of input") != std::string_view::npos) {
      reason = "trailing characters";
    } else {
      reason = syntax_reason(what, ex.id);
    }
    return false;
  }

 private:
  bool wrong(std::string found) {
    reason = fmt::format("invalid type: {}, expected {}", found, depth_ == 0 ? "a map" : "a string");
    return false;
  }
  int depth_ = 0;
  std::string key_;
};

}  // namespace

Result<Output> run_captured(const std::string& program, const std::vector<std::string>& args) {
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return Error::general(os_error_debug_text(errno));
  Fd out_r{out_pipe[0]}, out_w{out_pipe[1]};
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return Error::general(os_error_debug_text(errno));
  Fd err_r{err_pipe[0]}, err_w{err_pipe[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_w.fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_w.fd, 2);

  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return Error::general(os_error_debug_text(rc));

  // Only the child keeps the write ends, so the reads end when it does.
  out_w.reset();
  err_w.reset();
  Output output;
  drain(out_r.fd, err_r.fd, output.out, output.err);
  while (::waitpid(pid, &output.wait_status, 0) < 0) {
    if (errno != EINTR) return Error::general(os_error_debug_text(errno));
  }
  return output;
}

std::string output_debug_text(const Output& output) {
  // What `sops -d` writes to its standard output is decrypted text, even from a run that
  // failed half-way: only its size is shown.
  const std::string out =
      output.out.empty() ? "\"\"" : fmt::format("<{} bytes not shown>", output.out.size());
  return fmt::format("Output {{ status: ExitStatus(unix_wait_status({})), stdout: {}, stderr: {} }}",
                     output.wait_status, out, bytes_debug_text(output.err));
}

Result<Secrets> Secrets::from_file(const std::filesystem::path& path) {
  std::string path_text = util::lossy_text(path.string());
  auto ran = run_captured("sops", {"-d", path_text});
  if (!ran) {
    const auto* general = ran.error().get<Error::General>();
    return Error::general("Error running sops command: " + (general ? general->message : ran.error().display()));
  }
  const Output& output = *ran;
  if (!WIFEXITED(output.wait_status) || WEXITSTATUS(output.wait_status) != 0)
    return Error::general(fmt::format("Error decrypting secrets in {}: {}", path_text, output_debug_text(output)));
  return parse(output.out);
}

Result<Secrets> Secrets::parse(std::string_view json) {
  const char* high = json.data();
  CountingIter first{json.data(), &high};
  CountingIter last{json.data() + json.size(), nullptr};
  Reader reader;
  Json::sax_parse(first, last, &reader, nlohmann::detail::input_format_t::json, true);
  // The reader takes a NUL between tokens for the end of the input (one in a string is an
  // error of its own, found before any later NUL): the first NUL then stopped it, and the
  // text goes on past it. That NUL is the syntax error, where it stands.
  const std::size_t nul = json.find('\0');
  if (nul != std::string_view::npos && (!reader.reason || reader.stopped_at_end)) {
    reader.reason = reader.reason ? "invalid literal" : "trailing characters";
    reader.syntax_error = true;
    reader.error_offset = nul + 1;
  }
  if (!reader.reason) return Secrets(std::move(reader.values));
  // The position of the last character read, counted as lines from 1 and columns from 1
  // (column 0 before the first character of a line).
  std::size_t offset = reader.syntax_error ? reader.error_offset : static_cast<std::size_t>(high - json.data());
  offset = std::min(offset, json.size());
  std::string_view done = json.substr(0, offset);
  std::size_t line = 1 + static_cast<std::size_t>(std::count(done.begin(), done.end(), '\n'));
  auto nl = done.rfind('\n');
  std::size_t column = nl == std::string_view::npos ? done.size() : done.size() - nl - 1;
  return Error::general(
      fmt::format("Error parsing secrets: Error({}, line: {}, column: {})", debug::quote(*reader.reason), line, column));
}

std::string Secrets::apply(std::string_view value) const {
  std::string text(value);
  for (const auto& [name, secret] : values_) {
    const std::string placeholder = "{" + name + "}";
    std::string next;
    std::size_t pos = 0;
    while (true) {
      auto hit = text.find(placeholder, pos);
      if (hit == std::string::npos) break;
      next.append(text, pos, hit - pos);
      next += secret;
      pos = hit + placeholder.size();
    }
    if (pos == 0) continue;
    next.append(text, pos, std::string::npos);
    text = std::move(next);
  }
  return text;
}

}  // namespace vesk::secrets
