#include "tuifw/root.hpp"

#include <utility>

namespace vesk::tuifw {

void CallbackQueue::push(Callback cb) {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    (runner_ == std::this_thread::get_id() ? nested_ : queue_).push_back(std::move(cb));
    waker = waker_;
  }
  if (waker) waker();
}

std::deque<Callback> CallbackQueue::begin_pass() {
  std::lock_guard lock(mutex_);
  runner_ = std::this_thread::get_id();
  return std::exchange(queue_, {});
}

std::deque<Callback> CallbackQueue::take_nested() {
  std::lock_guard lock(mutex_);
  return std::exchange(nested_, {});
}

void CallbackQueue::end_pass(std::deque<Callback> not_run) {
  std::lock_guard lock(mutex_);
  runner_ = {};
  not_run.insert(not_run.end(), std::make_move_iterator(nested_.begin()), std::make_move_iterator(nested_.end()));
  nested_.clear();
  not_run.insert(not_run.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_ = std::move(not_run);
}

void CallbackQueue::set_waker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

Root::Root() : theme_(Theme::terminal_default()), queue_(std::make_shared<CallbackQueue>()) {}

Root::~Root() { queue_->set_waker(nullptr); }

void Root::add_fullscreen_layer(BoxedView view) {
  layers_.push_back({std::move(view), true, {}, {}});
  layers_.back().view->take_focus(Direction::None);
}

void Root::add_layer(BoxedView view) {
  layers_.push_back({std::move(view), false, {}, {}});
  // Laid out first, so that where the focus starts may depend on what fits (a dialog whose
  // text scrolls starts on the text, one whose text fits on its first button).
  layout_layer(layers_.back());
  layers_.back().view->take_focus(Direction::None);
}

BoxedView Root::pop_layer() {
  if (layers_.empty()) return nullptr;
  BoxedView v = std::move(layers_.back().view);
  layers_.pop_back();
  return v;
}

View* Root::layer_from_back(std::size_t i) { return i < layers_.size() ? layers_[i].view.get() : nullptr; }

View* Root::layer_from_front(std::size_t i) {
  return i < layers_.size() ? layers_[layers_.size() - 1 - i].view.get() : nullptr;
}

bool Root::focus_name(std::string_view name) {
  if (layers_.empty()) return false;
  auto r = layers_.back().view->focus_view(name);
  if (!r) return false;
  r->process(*this);
  return true;
}

void Root::process_callbacks() {
  // Callbacks queued by callbacks run in the same pass, up to a bound of rounds. One that
  // another thread sends meanwhile waits for the next pass, so that a frame is drawn between
  // a callback and the answer of the thread it started.
  struct Pass {
    CallbackQueue& queue;
    std::deque<Callback> cbs = queue.begin_pass();
    ~Pass() { queue.end_pass(std::move(cbs)); }
  } pass{*queue_};
  for (int round = 0; round < 16 && !pass.cbs.empty(); ++round) {
    for (auto& cb : std::exchange(pass.cbs, {}))
      if (cb) cb(*this);
    pass.cbs = queue_->take_nested();
  }
}

void Root::on_event(const Event& event) {
  if (event.kind == Event::Kind::WindowResize) {
    request_full_repaint();
    return;
  }
  if (layers_.empty()) return;
  Layer& top = layers_.back();
  EventResult r = top.view->on_event(event.relativized(top.position));
  // The callback runs after dispatch: it may pop the very layer that returned it.
  r.process(*this);
}

void Root::set_screen_size(Vec2 size) {
  if (size != screen_) request_full_repaint();
  screen_ = size;
}

void Root::layout_layer(Layer& l) {
  // Every layer is asked its size before its layout, as a parent asks its children; a
  // full-screen layer gets the screen whatever it answers.
  const Vec2 wanted = l.view->required_size(screen_);
  if (l.fullscreen) {
    l.position = {0, 0};
    l.size = screen_;
  } else {
    l.size = Vec2::min(wanted, screen_);
    l.position = {(screen_.x - l.size.x) / 2, (screen_.y - l.size.y) / 2};
  }
  l.view->layout(l.size);
}

void Root::render(Grid& grid) {
  if (grid.size() != screen_) grid.resize(screen_);
  CellStyle base{};
  grid.clear(resolve(Style(ColorStyle::back_only(ColorType::of(PaletteColor::Background))), base, theme_));
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& l = layers_[i];
    layout_layer(l);
    Printer p = Printer(grid, theme_).offset(l.position).cropped(l.size).focused(i + 1 == layers_.size());
    p.clear();
    l.view->draw(p);
  }
}

}  // namespace vesk::tuifw
