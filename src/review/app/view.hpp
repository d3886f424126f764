// The root view of the review application: the four screens and the history of shown screens.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "review/app/screen.hpp"
#include "tui/views/screens_view.hpp"
#include "tuifw/view.hpp"

namespace vesk::review::app::view {

class AppView : public tuifw::ViewWrapper {
 public:
  // Builds the four screens (logs, log, console, dev) and starts on the dev screen when
  // `dev` is set, else on the logs screen.
  AppView(const std::string& log_dir, bool dev);
  // The same over screens given by the caller, in the order logs, log, console, dev.
  AppView(std::vector<tuifw::BoxedView> screens, AppScreen start);

  // Shows `screen` and appends it to the history.
  void push_screen(AppScreen screen);
  // Goes back to the previous screen; nothing when only the first is left.
  std::optional<AppScreen> pop_screen();
  const std::vector<AppScreen>& history() const { return history_; }
  const tui::views::screens_view::ScreensView& screens() const { return screens_; }

  // Runs `action(V&)` on one screen, shown or not; nothing when it is not a V. For an action
  // returning void the answer tells whether it ran.
  template <class V, class F>
  auto with_screen(AppScreen screen, F&& action) {
    using R = std::invoke_result_t<F, V&>;
    V* v = nullptr;
    auto it = index_.find(screen);
    if (it != index_.end())
      if (auto* s = screens_.screen_mut(it->second)) v = dynamic_cast<V*>(s);
    if constexpr (std::is_void_v<R>) {
      if (!v) return false;
      action(*v);
      return true;
    } else {
      if (!v) return std::optional<R>();
      return std::optional<R>(action(*v));
    }
  }

 protected:
  tuifw::View& inner() override { return screens_; }
  const tuifw::View& inner() const override { return screens_; }

 private:
  std::size_t index_of(AppScreen s) const;

  std::vector<AppScreen> history_;
  tui::views::screens_view::ScreensView screens_;
  std::unordered_map<AppScreen, std::size_t> index_;
};

}  // namespace vesk::review::app::view
