/*
 * Drives a real terminal for the UI root. Terminal opens the controlling tty, puts it in raw mode
 * on the alternate screen, wakes its poll through a self-pipe on resizes and queued callbacks, and
 * gives the terminal back on stop, on an end signal or on std::terminate. Runner::run loops: it
 * runs callbacks, renders the root into a grid, writes the escape sequences that render_diff
 * computes against the last shown grid, then waits for input and feeds the decoded events to the
 * root. File-scope globals hand a single terminal and pipe to the signal handlers.
 */
#include "tuifw/runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "tuifw/text.hpp"

namespace vesk::tuifw {

namespace {

// Self-pipe written by the resize handler and by the callback channel's waker.
int g_wake_write = -1;
// Set by the SIGWINCH handler and cleared by wait, which turns any number of pending signals into
// one WindowResize event.
volatile sig_atomic_t g_resized = 0;

// The terminal being driven and its modes before, for the handlers that end the process
// without unwinding: an exception that escapes a thread (or a noexcept function), and a
// signal that ends the process.
std::atomic<int> g_active_fd{-1};
// Filled before g_active_fd is published, so a handler that sees the fd also finds the modes to
// restore.
termios g_active_saved{};
std::terminate_handler g_previous_terminate = nullptr;

// Undoes what start writes: resets attributes, turns off the three mouse modes, shows the cursor
// and leaves the alternate screen.
constexpr std::string_view kLeaveSequence = "\x1b[0m\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?25h\x1b[?1049l";
constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};

// Loops because write may take only part of the string; EINTR and EAGAIN retry, and any other
// error answers false.
bool write_all(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    s.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Leaves the alternate screen (mouse reports off, cursor shown) and puts the modes back.
// Async-signal-safe; harmless when repeated.
void leave(int fd, const termios& saved) {
  write_all(fd, kLeaveSequence);
  tcsetattr(fd, TCSAFLUSH, &saved);
}

// `leave` on the terminal being driven, if there is one. Async-signal-safe.
void leave_active() {
  // The exchange lets only the first caller restore, so two handlers that both run do not write
  // the sequence twice.
  int fd = g_active_fd.exchange(-1);
  if (fd >= 0) leave(fd, g_active_saved);
}

void on_terminate() {
  leave_active();
  if (g_previous_terminate) g_previous_terminate();
  // A terminate handler must not return; abort ends the process if the previous handler did.
  std::abort();
}

void on_end_signal(int sig) {
  leave_active();
  // Only async-signal-safe calls here, hence _exit; SIGINT (2) gives status 130.
  _exit(128 + sig);
}

void on_resize(int) {
  g_resized = 1;
  // errno is kept because the write may change it under the interrupted code.
  int saved = errno;
  if (g_wake_write >= 0) {
    char c = 's';
    (void)!write(g_wake_write, &c, 1);
  }
  errno = saved;
}

void sgr_color(std::string& out, Color c, bool back) {
  switch (c.kind) {
    case Color::Kind::TerminalDefault: out += back ? ";49" : ";39"; break;
    // Dark colours are SGR 30–37 (front) and 40–47 (back) by base index, so a Blue (4) background
    // gives ";44"; light ones use 90–97 and 100–107.
    case Color::Kind::Dark: out += ";" + std::to_string((back ? 40 : 30) + static_cast<int>(c.base)); break;
    case Color::Kind::Light: out += ";" + std::to_string((back ? 100 : 90) + static_cast<int>(c.base)); break;
  }
}

void sgr(std::string& out, const CellStyle& s) {
  // Each sequence starts with 0 and resets everything, so effects of an earlier cell never carry
  // over and the caller compares whole styles only.
  out += "\x1b[0";
  if (s.effects.has(Effect::Bold)) out += ";1";
  if (s.effects.has(Effect::Dim)) out += ";2";
  if (s.effects.has(Effect::Italic)) out += ";3";
  if (s.effects.has(Effect::Underline)) out += ";4";
  if (s.effects.has(Effect::Reverse)) out += ";7";
  sgr_color(out, s.front, false);
  sgr_color(out, s.back, true);
  out += "m";
}

}  // namespace

// With full, or without a shown grid of the same size, the screen is cleared and every cell
// written; otherwise only changed cells are. A cursor move is skipped when the last write left the
// cursor on the cell, and an SGR when the style equals the last one written.
std::string render_diff(const Grid* shown, const Grid& next, bool full) {
  std::string out;
  bool same_size = shown && shown->size() == next.size();
  if (full || !same_size) out += "\x1b[0m\x1b[2J";
  bool have_style = false;
  CellStyle cur;
  bool cursor_known = false;
  Vec2 cursor;
  for (std::size_t y = 0; y < next.size().y; ++y) {
    for (std::size_t x = 0; x < next.size().x; ++x) {
      const Cell& c = next.at({x, y});
      if (c.continuation()) continue;
      // A cell followed by a continuation takes two columns; continuation cells are never written
      // themselves.
      bool wide = x + 1 < next.size().x && next.at({x + 1, y}).continuation();
      if (!full && same_size) {
        bool changed = !(shown->at({x, y}) == c);
        // A wide cell also counts as changed when its continuation cell differs.
        if (wide && !(shown->at({x + 1, y}) == next.at({x + 1, y}))) changed = true;
        if (!changed) continue;
      }
      if (!cursor_known || cursor != Vec2{x, y}) {
        // Terminal positions are 1-based: cell (0,0) becomes ESC[1;1H.
        out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
      }
      if (!have_style || !(cur == c.style)) {
        sgr(out, c.style);
        cur = c.style;
        have_style = true;
      }
      out += c.text;
      cursor_known = true;
      cursor = {x + (wide ? 2 : 1), y};
    }
  }
  // Leaves the terminal in default attributes rather than the last cell's.
  if (have_style) out += "\x1b[0m";
  return out;
}

class Terminal {
 public:
  // End-signal handlers are set up at construction, before start; each blocks the other end
  // signals while running, and the old actions are kept for the destructor.
  Terminal() {
    struct sigaction sa {};
    sa.sa_handler = on_end_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : kEndSignals) sigaddset(&sa.sa_mask, sig);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &sa, &old_end_[i]);
  }
  ~Terminal() {
    stop();
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &old_end_[i], nullptr);
  }

  void start(CallbackQueue& queue) {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error(std::string("cannot open the terminal: ") + std::strerror(errno));
    if (tcgetattr(fd_, &saved_) != 0) {
      int e = errno;
      ::close(fd_);
      fd_ = -1;
      throw std::runtime_error(std::string("cannot read the terminal mode: ") + std::strerror(e));
    }
    // Non-blocking, so a write by a handler or the waker never blocks on a full pipe, and the
    // drain loop in wait ends.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      ::close(fd_);
      fd_ = -1;
      throw std::runtime_error("cannot create a pipe");
    }
    g_wake_write = wake_[1];
    g_resized = 0;
    struct sigaction sa {};
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, &old_winch_);
    resize_set_ = true;
    int wfd = wake_[1];
    queue.set_waker([wfd] {
      char c = 'w';
      (void)!::write(wfd, &c, 1);
    });
    queue_ = &queue;

    // Known to the handlers before the terminal is changed at all.
    g_active_saved = saved_;
    // Published before raw mode is set, so a signal from here on finds the terminal to restore.
    g_active_fd = fd_;
    termios raw = saved_;
    cfmakeraw(&raw);
    // read returns once at least one byte arrives; poll decides when to read.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSAFLUSH, &raw);
    started_ = true;
    // Set once, keeping the previous handler to chain to and to put back in stop.
    if (!terminate_set_) {
      g_previous_terminate = std::set_terminate(on_terminate);
      terminate_set_ = true;
    }
    // Alternate screen, hidden cursor, mouse presses, drags and SGR coordinates.
    write_all(fd_, "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[2J");
  }

  // Each step is guarded by its flag or descriptor, so the call from run's guard and the later one
  // from the destructor do not repeat work.
  void stop() {
    if (started_) {
      // Given back before the handlers forget it: a signal in between gives it back twice.
      leave(fd_, saved_);
      g_active_fd = -1;
      started_ = false;
    }
    if (terminate_set_) {
      std::set_terminate(g_previous_terminate);
      terminate_set_ = false;
    }
    if (queue_) {
      queue_->set_waker(nullptr);
      queue_ = nullptr;
    }
    if (resize_set_) {
      sigaction(SIGWINCH, &old_winch_, nullptr);
      resize_set_ = false;
      g_wake_write = -1;
    }
    for (int& f : wake_) {
      if (f >= 0) ::close(f);
      f = -1;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  Vec2 size() const {
    winsize ws{};
    // Falls back to 80×24 when the ioctl fails or reports a zero dimension.
    if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return {ws.ws_col, ws.ws_row};
    return {80, 24};
  }

  void present(const Grid& grid, bool full) {
    // The first present has nothing shown, so it writes everything.
    std::string out = render_diff(have_shown_ ? &shown_ : nullptr, grid, full || !have_shown_);
    if (!out.empty()) write_all(fd_, out);
    shown_ = grid;
    have_shown_ = true;
  }

  // Waits for input or a wake-up; returns the decoded events.
  std::vector<Event> wait() {
    std::vector<Event> events;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A pending Esc is taken alone after a short pause.
    int timeout = decoder_.has_pending() ? 30 : -1;
    int n = ::poll(fds, 2, timeout);
    if (n < 0) {
      // EINTR, as from SIGWINCH, falls through so the resize flag is still turned into an event
      // below.
      if (errno != EINTR) throw std::runtime_error(std::string("poll failed: ") + std::strerror(errno));
    } else if (n == 0) {
      return decoder_.flush();
    }
    if (n > 0 && (fds[1].revents & POLLIN)) {
      char buf[256];
      // Empties the pipe; its bytes carry nothing but the wake-up.
      while (::read(wake_[0], buf, sizeof buf) > 0) {
      }
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[4096];
      ssize_t r = ::read(fd_, buf, sizeof buf);
      if (r > 0) {
        auto evs = decoder_.feed(std::string_view(buf, static_cast<std::size_t>(r)));
        events.insert(events.end(), evs.begin(), evs.end());
      } else if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) {
        // End of file or a hard read error means the terminal is gone; run stops after this wait.
        hung_up_ = true;
      }
    }
    if (g_resized) {
      g_resized = 0;
      events.push_back(Event::window_resize());
    }
    return events;
  }

  bool should_stop() const { return hung_up_; }

 private:
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  termios saved_{};
  bool started_ = false;
  bool resize_set_ = false;
  bool terminate_set_ = false;
  bool hung_up_ = false;
  struct sigaction old_winch_ {};
  struct sigaction old_end_[std::size(kEndSignals)] {};
  CallbackQueue* queue_ = nullptr;
  InputDecoder decoder_;
  Grid shown_;
  bool have_shown_ = false;
};

Runner::Runner() : terminal_(std::make_unique<Terminal>()) {}

Runner::~Runner() { terminal_->stop(); }

void Runner::run() {
  // The guard stops the terminal however run ends, including when start throws partway.
  struct Stop {
    Terminal& t;
    ~Stop() { t.stop(); }
  } stop{*terminal_};
  terminal_->start(*root_.queue());
  Grid grid;
  root_.set_screen_size(terminal_->size());
  while (root_.is_running()) {
    root_.process_callbacks();
    // A callback may have quit; no further frame is drawn then.
    if (!root_.is_running() || terminal_->should_stop()) break;
    root_.render(grid);
    terminal_->present(grid, root_.take_full_repaint());
    for (const Event& e : terminal_->wait()) {
      // The size is updated before the root sees the resize, so the next render uses it.
      if (e.kind == Event::Kind::WindowResize) root_.set_screen_size(terminal_->size());
      root_.on_event(e);
      if (!root_.is_running()) break;
    }
    if (terminal_->should_stop()) break;
  }
}

}  // namespace vesk::tuifw
