#include "prompt/terminal.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <vector>

#include "term/size.hpp"
#include "tuifw/measure.hpp"

namespace vesk::prompt::detail {

using error::IoError;
using error::IoKind;

struct RawInput::Saved {
  struct termios attrs;
};

namespace {

// SIGINT, SIGTERM and SIGHUP from outside while a prompt has the terminal in raw mode end
// the process as their default action would, with the terminal given back first: its mode
// as it was before the prompt and the cursor shown. A signal that is ignored or caught by a
// handler of its own is left as it is.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char kShowCursor[] = "\x1b[?25h";

struct termios g_mode_before;  // set before the handlers are installed
struct sigaction g_previous[std::size(kEndSignals)];
bool g_caught[std::size(kEndSignals)] = {};

void on_end_signal(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &g_mode_before);
  (void)!::write(STDERR_FILENO, kShowCursor, sizeof kShowCursor - 1);
  _exit(128 + sig);
}

void catch_end_signals(const struct termios& mode_before) {
  g_mode_before = mode_before;
  struct sigaction sa {};
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndSignals) sigaddset(&sa.sa_mask, sig);
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction now {};
    if (sigaction(kEndSignals[i], nullptr, &now) != 0) continue;
    if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) continue;
    g_caught[i] = sigaction(kEndSignals[i], &sa, &g_previous[i]) == 0;
  }
}

void release_end_signals() {
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    if (g_caught[i]) sigaction(kEndSignals[i], &g_previous[i], nullptr);
    g_caught[i] = false;
  }
}

}  // namespace

Result<std::unique_ptr<RawInput>> RawInput::open() {
  if (!isatty(STDIN_FILENO))
    return Error::io(IoError::custom(IoKind::Unsupported,
                                     "cannot prompt for input: standard input is not a terminal"));
  struct termios attrs;
  if (tcgetattr(STDIN_FILENO, &attrs) != 0) return Error::from_errno(errno);
  std::unique_ptr<RawInput> in(new RawInput());
  in->saved_ = std::make_unique<Saved>(Saved{attrs});
  struct termios raw = attrs;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  catch_end_signals(attrs);
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) {
    const int e = errno;
    release_end_signals();
    in->saved_.reset();
    return Error::from_errno(e);
  }
  return in;
}

RawInput::~RawInput() {
  if (!saved_) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_->attrs);
  release_end_signals();
}

Result<unsigned char> RawInput::read_byte() {
  if (held_) {
    const unsigned char c = *held_;
    held_.reset();
    return c;
  }
  while (true) {
    unsigned char c = 0;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n == 0) return Error::io(IoError::custom(IoKind::UnexpectedEof, "end of input while prompting"));
    if (errno != EINTR && errno != EAGAIN) return Error::from_errno(errno);
  }
}

bool RawInput::byte_ready(int timeout_ms) {
  struct pollfd p {STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN);
}

namespace {

// How long the rest of a key is waited for: a terminal sends a key's bytes together, so a byte
// that comes later is a key of its own (a lone Escape, then what was typed after it).
constexpr int kKeyWaitMs = 50;

// The bytes of a character that follow its lead byte `c`, appended to `text`: only continuation
// bytes, as many as the lead byte calls for and as arrive in time; one that does not continue it
// (what a terminal set to another encoding sends after what reads as a lead byte) is given back
// as the start of the next key.
error::Status read_continuation(KeyBytes& in, unsigned char c, std::string& text) {
  const int more = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
  for (int i = 0; i < more && in.byte_ready(kKeyWaitMs); ++i) {
    const unsigned char next = VESK_TRY(in.read_byte());
    if ((next & 0xC0) != 0x80) {
      in.put_back(next);
      break;
    }
    text += static_cast<char>(next);
  }
  return {};
}

// The key of a sequence after Escape and its introducer ('[' or 'O'): parameter bytes 0x30-0x3F,
// then intermediate bytes 0x20-0x2F, then one final byte 0x40-0x7E. The sequence ends early,
// as an unknown key, where no byte follows in time or one comes that cannot belong to it; that
// byte is given back to start the next key.
Result<Key> read_sequence(KeyBytes& in) {
  using K = Key::Kind;
  std::string params;  // only as much as the keys below are told apart by
  bool intermediate = false;
  unsigned char final = 0;
  while (in.byte_ready(kKeyWaitMs)) {
    const unsigned char b = VESK_TRY(in.read_byte());
    if (b >= 0x30 && b <= 0x3f && !intermediate) {
      if (params.size() < 8) params += static_cast<char>(b);
    } else if (b >= 0x20 && b <= 0x2f) {
      intermediate = true;
    } else if (b >= 0x40 && b <= 0x7e) {
      final = b;
      break;
    } else {
      in.put_back(b);
      break;
    }
  }
  if (intermediate) return Key{K::Other, {}};
  switch (final) {
    case 'A': return Key{K::Up, {}};
    case 'B': return Key{K::Down, {}};
    case 'C': return Key{K::Right, {}};
    case 'D': return Key{K::Left, {}};
    case 'H': return Key{K::Home, {}};
    case 'F': return Key{K::End, {}};
    case '~':
      if (params == "3") return Key{K::Delete, {}};
      if (params == "1" || params == "7") return Key{K::Home, {}};
      if (params == "4" || params == "8") return Key{K::End, {}};
      return Key{K::Other, {}};
    default: return Key{K::Other, {}};
  }
}

}  // namespace

Result<Key> read_key(KeyBytes& in) {
  using K = Key::Kind;
  unsigned char c = VESK_TRY(in.read_byte());
  switch (c) {
    case '\r':
    case '\n': return Key{K::Enter, {}};
    case 0x7f:
    case 0x08: return Key{K::Backspace, {}};
    case 0x03: return Key{K::CtrlC, {}};
    case 0x04: return Key{K::CtrlD, {}};
    case '\t': return Key{K::Tab, {}};
    default: break;
  }
  if (c == 0x1b) {
    // A lone Escape, the start of a sequence sent by a special key, or Alt with a key.
    if (!in.byte_ready(kKeyWaitMs)) return Key{K::Escape, {}};
    const unsigned char next = VESK_TRY(in.read_byte());
    if (next == '[' || next == 'O') return read_sequence(in);
    if (next == 0x1b) {
      // Alt with a special key (or Escape twice): what follows is read as a key of its own.
      in.put_back(next);
      return Key{K::Other, {}};
    }
    // Alt with a character is dropped whole, every byte of the character with it.
    std::string dropped;
    VESK_TRY(read_continuation(in, next, dropped));
    return Key{K::Other, {}};
  }
  if (c < 0x20) return Key{K::Other, {}};
  std::string text(1, static_cast<char>(c));
  VESK_TRY(read_continuation(in, c, text));
  return Key{K::Char, std::move(text)};
}

error::Status write_stderr(std::string_view text) {
  std::fflush(stdout);
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error::from_errno(errno);
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::size_t stderr_columns() {
  struct winsize ws {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return term::terminal_width_or(80);
}

std::size_t stderr_rows() {
  struct winsize ws {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  auto size = term::terminal_size();
  return size ? size->rows : 24;
}

std::size_t scroll_top(std::size_t top, std::size_t cursor, std::size_t count, std::size_t room) {
  if (room == 0 || count <= room) return 0;
  if (cursor < top) top = cursor;
  if (cursor >= top + room) top = cursor + 1 - room;
  return std::min(top, count - room);
}

error::Status Frame::draw(const std::string& text,
                          std::optional<std::pair<std::size_t, std::size_t>> cursor) {
  const std::size_t cols = stderr_columns();
  std::string out;
  if (rows_above_ > 0) out += "\x1b[" + std::to_string(rows_above_) + "A";
  out += "\r\x1b[J";
  out += text;
  // The terminal rows of each line, counting lines that the terminal wraps.
  std::vector<std::size_t> first_row;
  std::size_t rows = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::size_t w = tuifw::display_width(std::string_view(text).substr(start, nl - start));
    first_row.push_back(rows);
    rows += w == 0 ? 1 : (w + cols - 1) / cols;
    start = nl + 1;
  }
  if (cursor && cursor->first < first_row.size()) {
    std::size_t target = first_row[cursor->first] + cursor->second / cols;
    std::size_t col = cursor->second % cols;
    if (rows > target) out += "\x1b[" + std::to_string(rows - target) + "A";
    out += "\r";
    if (col > 0) out += "\x1b[" + std::to_string(col) + "C";
    rows_above_ = target;
  } else {
    rows_above_ = rows;
  }
  return write_stderr(out);
}

}  // namespace vesk::prompt::detail
