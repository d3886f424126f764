/*
 * Draws a spinner line on standard error: start launches a background thread that repaints the
 * line every 100 ms under the mutex, and halt, which start, clear, stop and the destructor all
 * call first, wakes and joins that thread. The theme's last frame is kept for the finished line
 * that stop writes. When standard error is not a terminal no thread runs, and only stop writes
 * anything.
 */
#include "prompt/spinner.hpp"

#include <unistd.h>

#include <chrono>
#include <vector>

#include "prompt/terminal.hpp"
#include "prompt/theme.hpp"
#include "term/style.hpp"
#include "tuifw/measure.hpp"

namespace vesk::prompt {

namespace {

std::vector<std::string> frames() {
  ThemeRef theme;
  std::string chars = theme->spinner_chars();
  std::vector<std::string> out;
  for (const auto& g : tuifw::graphemes(chars)) out.emplace_back(g.text);
  // An empty theme still gives one frame, so index 0 and back() stay valid.
  if (out.empty()) out.emplace_back(" ");
  return out;
}

}  // namespace

Spinner::~Spinner() {
  bool was_drawing = false;
  {
    std::lock_guard lock(mutex_);
    was_drawing = running_ && drawing_;
  }
  halt();
  // The line stays; what follows starts on a line of its own.
  if (was_drawing) (void)detail::write_stderr("\n");
}

void Spinner::start(const Text& message) {
  halt();
  std::unique_lock lock(mutex_);
  message_ = message.shown();
  running_ = true;
  stopping_ = false;
  drawing_ = isatty(STDERR_FILENO) == 1;
  if (!drawing_) return;
  thread_ = std::thread([this] {
    auto all = frames();
    // The last frame is left out of the turning: with frames a b c d the line shows a b c a b...,
    // and with a single frame it stays on frame 0.
    const std::size_t turning = all.size() > 1 ? all.size() - 1 : 1;
    std::size_t i = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      draw_frame(i % turning);
      ++i;
      wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
  });
}

// Called with the mutex held.
void Spinner::draw_frame(std::size_t index) {
  auto all = frames();
  const std::string& frame = all[index < all.size() ? index : all.size() - 1];
  (void)detail::write_stderr("\r\x1b[2K" + term::fg(term::Color::Magenta).paint(frame) + "  " + message_);
}

void Spinner::halt() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Spinner::clear() {
  halt();
  std::lock_guard lock(mutex_);
  if (running_ && drawing_) (void)detail::write_stderr("\r\x1b[2K");
  running_ = false;
}

void Spinner::stop(const Text& message) {
  halt();
  std::lock_guard lock(mutex_);
  if (!running_) return;
  running_ = false;
  auto all = frames();
  std::string line = term::fg(term::Color::Green).paint(all.back()) + "  " + message.shown() + "\n" +
                     term::bright(term::Color::Black).paint(bar()) + "\n";
  if (drawing_) line = "\r\x1b[2K" + line;
  (void)detail::write_stderr(line);
}

}  // namespace vesk::prompt
