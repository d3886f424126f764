// A collapsible section: a one-row header ("▶ " and the title while collapsed, "▼ " and the
// expanded label or the title while expanded) above a body shown only while expanded.
// Enter on the focused header or a left click on its label flips the section.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tui/views/page_layout.hpp"
#include "tuifw/text.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::components::toggle {

using tuifw::Vec2;

// Shared by a section and its header's callback.
struct State {
  std::mutex mutex;
  // When the header was last activated; cleared by the next draw.
  std::optional<std::chrono::steady_clock::time_point> changed_at;
  bool expanded = false;
  // The header and the body's visibility must be brought in line with `expanded`.
  bool dirty = true;
};

// The header of a section: its label, centred on row 0, fires the toggle callback.
class ToggleButton : public tuifw::View {
 public:
  explicit ToggleButton(tuifw::Callback callback);

  // The label becomes one blank, `label`, one blank.
  void set_label(const tuifw::StyledString& label);
  const tuifw::StyledString& label() const { return label_; }

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override {
    size_ = size;
    invalidated_ = false;
  }
  bool needs_relayout() const override { return invalidated_; }
  Vec2 required_size(Vec2) override { return {label_width_, 1}; }
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  tuifw::FocusResult take_focus(tuifw::Direction) override { return tuifw::EventResult::consumed(); }
  tuifw::Rect important_area(Vec2 size) const override;

 private:
  std::size_t label_start(std::size_t width) const { return tuifw::align_offset(tuifw::HAlign::Center, label_width_, width); }

  tuifw::StyledString label_{"  "};
  std::size_t label_width_ = 2;  // measured when the label is set
  std::shared_ptr<const tuifw::Callback> callback_;
  Vec2 size_;
  bool invalidated_ = true;
};

// The body of a section: hidden while collapsed, yet named views inside it can still be
// focused by name, so that a section built expanded can be focused before it is first laid out.
class ToggleBody : public tuifw::HideableView {
 public:
  using HideableView::HideableView;
  tuifw::FocusResult focus_view(std::string_view name) override { return get().focus_view(name); }
};

// The section, untyped; `ToggleView<V>` adds typed access to the body.
class ToggleViewBase : public tuifw::View {
 public:
  ToggleViewBase(tuifw::StyledString title, tuifw::BoxedView body);

  // Opens or closes the section before it is shown (no time stamp).
  void set_expanded(bool expanded);
  void set_expanded_label(std::string label) { expanded_label_ = tuifw::StyledString(std::move(label)); }
  bool is_expanded() const;
  const std::shared_ptr<State>& state() const { return state_; }
  const tuifw::StyledString& title() const { return title_; }
  ToggleButton& button() { return *button_; }
  tuifw::View& body_view() { return body_->get(); }
  bool body_visible() const { return body_->is_visible(); }

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override;
  Vec2 required_size(Vec2 constraint) override;
  tuifw::EventResult on_event(const tuifw::Event& event) override { return view_.on_event(event); }
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override { view_.call_on_any(name, cb); }
  tuifw::FocusResult focus_view(std::string_view name) override { return view_.focus_view(name); }
  tuifw::FocusResult take_focus(tuifw::Direction source) override { return view_.take_focus(source); }
  tuifw::Rect important_area(Vec2 size) const override { return view_.important_area(size); }

 private:
  // While dirty: rebuilds the header and shows or hides the body as the state says.
  void sync();

  tuifw::StyledString title_;
  std::optional<tuifw::StyledString> expanded_label_;
  tui::views::page_layout::PageLayout view_;
  std::shared_ptr<State> state_;
  // Owned by view_: this section's own header and body (nested sections in the body use
  // the same names, so they are not looked up by name).
  ToggleButton* button_ = nullptr;
  ToggleBody* body_ = nullptr;
};

template <class V = tuifw::View>
class ToggleView : public ToggleViewBase {
 public:
  ToggleView(tuifw::StyledString title, std::unique_ptr<V> body) : ToggleViewBase(std::move(title), std::move(body)) {}

  ToggleView& expanded(bool e) {
    set_expanded(e);
    return *this;
  }
  ToggleView& expanded_label(std::string label) {
    set_expanded_label(std::move(label));
    return *this;
  }
  V& body() { return static_cast<V&>(body_view()); }
};

template <class V>
std::unique_ptr<ToggleView<V>> make_toggle(tuifw::StyledString title, std::unique_ptr<V> body) {
  return std::make_unique<ToggleView<V>>(std::move(title), std::move(body));
}

}  // namespace vesk::review::components::toggle
