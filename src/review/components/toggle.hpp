// A collapsible section: a one-row header ("▶ " and the title while collapsed, "▼ " and the
// expanded label or the title while expanded) above a body shown only while expanded.
// Enter on the focused header or a left click on its label flips the section.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <string>

#include "tui/views/page_layout.hpp"
#include "tuifw/text.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::components::toggle {

using tuifw::Vec2;

// Shared by a section and its header's callback, which lives in it: one allocation per section.
struct State {
  std::mutex mutex;
  // When the header was last activated, while `changed`; the next draw clears `changed`.
  std::chrono::steady_clock::time_point changed_at;
  bool changed = false;
  bool expanded = false;
  // The header and the body's visibility must be brought in line with `expanded`.
  bool dirty = true;
  // Flips `expanded`; the header fires it.
  tuifw::Callback flip;
};

// The header of a section: its label, centred on row 0, fires the toggle callback.
class ToggleButton : public tuifw::View {
 public:
  explicit ToggleButton(tuifw::Callback callback);
  // Fires a callback that is shared with its owner.
  explicit ToggleButton(std::shared_ptr<const tuifw::Callback> callback) : callback_(std::move(callback)) {}

  // The label becomes one blank, `label`, one blank.
  void set_label(const tuifw::StyledString& label);
  const tuifw::StyledString& label() const { return label_; }
  // The size of the last layout.
  Vec2 size() const { return size_; }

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
  std::uint32_t label_width_ = 2;  // measured when the label is set (a styled text is below 4 GiB)
  bool invalidated_ = true;
  std::shared_ptr<const tuifw::Callback> callback_;
  Vec2 size_;
};

// The section, untyped; `ToggleView<V>` adds typed access to the body.
//
// Its two parts stack as in a page layout: the header row, where the button (named "toggle")
// takes the label's width at the left, and below it the body (named "body"), which while
// collapsed takes no room, draws nothing, gets no events and takes no focus, yet named views
// inside it can still be focused by name (so a section built expanded can be focused before it
// is first laid out).
// Keys go to the focused part; Tab, Shift+Tab, Down and Up move between the parts when it does
// not use them, and a mouse press or wheel turn focuses the part under the pointer. A section
// holds its parts itself rather than in layouts of their own: a page may hold thousands.
//
// A section may be given the way to make its body instead of the body: it makes it when the
// body is first needed (the section opened, the body asked for by `body_view` or the name
// "body"), so a page of thousands of sections that are never opened costs their headers alone.
// Until then a search by name does not reach into it.
class ToggleViewBase : public tuifw::View {
 public:
  using BodyMaker = std::function<tuifw::BoxedView()>;

  ToggleViewBase(tuifw::StyledString title, tuifw::BoxedView body);
  ToggleViewBase(tuifw::StyledString title, BodyMaker make_body);

  // Opens or closes the section before it is shown (no time stamp); opening makes the body.
  void set_expanded(bool expanded);
  void set_expanded_label(std::string label) {
    expanded_label_ = std::make_unique<tuifw::StyledString>(std::move(label));
  }
  bool is_expanded() const;
  const std::shared_ptr<State>& state() const { return state_; }
  const tuifw::StyledString& title() const { return title_; }
  ToggleButton& button() { return button_; }
  // The body, made now when it was not yet.
  tuifw::View& body_view() { return made_body(); }
  // Whether the body has been made.
  bool body_made() const { return body_ != nullptr; }
  bool body_visible() const { return body_visible_; }

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override;
  Vec2 required_size(Vec2 constraint) override;
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override;
  tuifw::FocusResult focus_view(std::string_view name) override;
  tuifw::FocusResult take_focus(tuifw::Direction source) override;
  tuifw::Rect important_area(Vec2 size) const override;

 private:
  enum class Part : std::uint8_t { Header, Body };

  // While dirty: rebuilds the header and shows or hides the body as the state says.
  void sync();
  tuifw::View& made_body();
  // Whether a part needs a layout (the state aside).
  bool parts_need_relayout() const;
  // A part's answers: the header always takes the focus; the collapsed body never does.
  tuifw::EventResult header_event(const tuifw::Event& event);
  tuifw::EventResult body_event(const tuifw::Event& event) {
    return body_visible_ ? body_->on_event(event) : tuifw::EventResult::ignored();
  }
  tuifw::FocusResult body_take_focus(tuifw::Direction source) {
    return body_visible_ ? body_->take_focus(source) : std::nullopt;
  }
  tuifw::FocusResult take_focus_of(Part part, tuifw::Direction source) {
    return part == Part::Header ? tuifw::FocusResult(tuifw::EventResult::consumed()) : body_take_focus(source);
  }
  // Moves the focus to `part` (which accepted with `r`), sending focus-lost to the other part.
  tuifw::EventResult move_to(Part part, tuifw::EventResult r);
  // The body's top row: the header's row once laid out.
  std::size_t body_top() const { return laid_out_ ? 1 : 0; }

  std::shared_ptr<State> state_;
  tuifw::StyledString title_;
  std::unique_ptr<tuifw::StyledString> expanded_label_;  // none: the title
  ToggleButton button_;
  tuifw::BoxedView body_;  // none until made
  std::unique_ptr<BodyMaker> make_body_;  // none once the body is made (or given)
  Vec2 size_;                 // of the last layout
  std::size_t body_rows_ = 0;  // the body's height at the last layout
  bool laid_out_ = false;
  bool header_rows_ = false;  // whether the header got its row at the last layout
  bool body_visible_ = false;
  bool body_invalidated_ = true;  // shown or hidden since the last layout
  Part focus_ = Part::Header;
};

template <class V = tuifw::View>
class ToggleView : public ToggleViewBase {
 public:
  ToggleView(tuifw::StyledString title, std::unique_ptr<V> body) : ToggleViewBase(std::move(title), std::move(body)) {}
  // The body made by `make_body` (returning a std::unique_ptr<V>) when first needed.
  template <class Make>
    requires std::is_invocable_r_v<std::unique_ptr<V>, Make&>
  ToggleView(tuifw::StyledString title, Make make_body)
      : ToggleViewBase(std::move(title), BodyMaker([make = std::move(make_body)]() mutable -> tuifw::BoxedView {
          return make();
        })) {}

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
