// A spinner on standard error: a frame that turns every 100 ms on a background thread in
// front of a message, while the caller works.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "prompt/text.hpp"

namespace vesk::prompt {

class Spinner {
 public:
  Spinner() = default;
  // A spinner still running when dropped stops turning and leaves its line as it is.
  ~Spinner();
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;

  // Starts turning with the message. Only draws when standard error is a terminal.
  void start(const Text& message);
  // Stops and removes its line, leaving nothing behind.
  void clear();
  // Stops and leaves a finished line with the given message.
  void stop(const Text& message);

 private:
  void halt();
  void draw_frame(std::size_t index);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  std::string message_;  // as shown
  bool running_ = false;
  bool stopping_ = false;
  bool drawing_ = false;  // whether the spinner writes to the terminal at all
};

}  // namespace vesk::prompt
