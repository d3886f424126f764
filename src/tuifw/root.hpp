// The UI root: the stack of layers, the theme, the callback channel and the quit flag.
// A back end (the terminal runner, or the test harness) feeds it events and has it lay
// out and draw into a grid.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tuifw/event.hpp"
#include "tuifw/grid.hpp"
#include "tuifw/style.hpp"
#include "tuifw/view.hpp"

namespace vesk::tuifw {

// The queue behind the callback channel.
class CallbackQueue {
 public:
  void push(Callback cb);
  // A pass over the queue by the thread that runs the callbacks: `begin_pass` takes what is
  // queued; until `end_pass`, what that thread pushes is held apart for `take_nested`, while
  // what other threads push waits for the next pass. `end_pass` puts back callbacks that were
  // taken but not run, ahead of the others.
  std::deque<Callback> begin_pass();
  std::deque<Callback> take_nested();
  void end_pass(std::deque<Callback> not_run);
  // Called after every push (the event loop's wake-up); set before the loop starts.
  void set_waker(std::function<void()> waker);

 private:
  std::mutex mutex_;
  std::deque<Callback> queue_;
  std::deque<Callback> nested_;
  std::thread::id runner_;  // the thread in a pass; none outside one
  std::function<void()> waker_;
};

// The sending end of the callback channel: cheap to copy, usable from any thread. Each
// callback runs once on the interface thread, with the UI root.
class CbSink {
 public:
  explicit CbSink(std::shared_ptr<CallbackQueue> q) : q_(std::move(q)) {}
  void send(Callback cb) const { q_->push(std::move(cb)); }

 private:
  std::shared_ptr<CallbackQueue> q_;
};

class Root {
 public:
  Root();
  ~Root();
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;

  // ---- theme ---------------------------------------------------------------
  const Theme& theme() const { return theme_; }
  void set_theme(Theme theme) { theme_ = theme; request_full_repaint(); }

  // ---- layers --------------------------------------------------------------
  // A layer that covers the whole screen (still asked its size before each layout).
  void add_fullscreen_layer(BoxedView view);
  // A floating layer: its requested size (at most the screen), centred; laid out for the
  // current screen before it takes the focus.
  void add_layer(BoxedView view);
  // Removes the top layer and hands it back (nothing when there is none).
  BoxedView pop_layer();
  std::size_t layer_count() const { return layers_.size(); }
  // The layer at index i counted from the bottom (back) or the top (front); null when absent.
  View* layer_from_back(std::size_t i);
  View* layer_from_front(std::size_t i);
  // The same, checked to be of type V; null when absent or of another type.
  template <class V>
  V* find_layer_from_back(std::size_t i) { return dynamic_cast<V*>(layer_from_back(i)); }
  template <class V>
  V* find_layer_from_front(std::size_t i) { return dynamic_cast<V*>(layer_from_front(i)); }

  // ---- names ---------------------------------------------------------------
  // Calls f(V&) on every view of type V named `name`, in every layer; answers whether one was.
  template <class V, class F>
  bool call_on_name(std::string_view name, F&& f) {
    bool found = false;
    for (auto& l : layers_) found = tuifw::call_on_name<V>(*l.view, name, f) || found;
    return found;
  }
  // Focuses the named view in the top layer; its result's callback runs at once.
  bool focus_name(std::string_view name);

  // ---- running -------------------------------------------------------------
  void quit() { running_ = false; }
  bool is_running() const { return running_; }
  CbSink cb_sink() const { return CbSink(queue_); }
  // Thread-safe: the next frame rewrites every cell of the terminal (after something else,
  // such as an interpreter printing to standard error, may have written over it).
  void request_full_repaint() { full_repaint_ = true; }
  bool take_full_repaint() { return full_repaint_.exchange(false); }

  // ---- driving (back ends) -----------------------------------------------
  std::shared_ptr<CallbackQueue> queue() const { return queue_; }
  // Runs every callback queued so far and those they queue, bounded to avoid a livelock;
  // callbacks that other threads send meanwhile run in the next call.
  void process_callbacks();
  // Dispatches one event to the top layer and runs its callback.
  void on_event(const Event& event);
  void set_screen_size(Vec2 size);
  Vec2 screen_size() const { return screen_; }
  // Lays out every layer for the screen and draws them into `grid` (resized to the screen).
  void render(Grid& grid);

 private:
  struct Layer {
    BoxedView view;
    bool fullscreen;
    Vec2 position;
    Vec2 size;
  };
  void layout_layer(Layer& l);

  Theme theme_;
  std::vector<Layer> layers_;
  bool running_ = true;
  std::atomic<bool> full_repaint_{true};
  std::shared_ptr<CallbackQueue> queue_;
  Vec2 screen_{80, 24};
};

}  // namespace vesk::tuifw
