// A one-line text input.
#pragma once

#include <functional>
#include <string>

#include "tuifw/view.hpp"

namespace vesk::tuifw {

class EditView : public View {
 public:
  // Called by the UI root after the content changed, or after Enter.
  using EditCallback = std::function<void(Root&, const std::string& content, std::size_t cursor)>;
  using SubmitCallback = std::function<void(Root&, const std::string& content)>;

  EditView() = default;

  const std::string& content() const { return content_; }
  // Replaces the content; the cursor goes to its end.
  void set_content(std::string content);
  std::size_t cursor() const { return cursor_; }
  void set_on_edit(EditCallback cb) { on_edit_ = std::make_shared<EditCallback>(std::move(cb)); }
  void set_on_submit(SubmitCallback cb) { on_submit_ = std::make_shared<SubmitCallback>(std::move(cb)); }
  void set_enabled(bool e) { enabled_ = e; }

  void draw(const Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override { return false; }
  Vec2 required_size(Vec2 constraint) override;
  EventResult on_event(const Event& event) override;
  FocusResult take_focus(Direction) override {
    return enabled_ ? FocusResult(EventResult::consumed()) : std::nullopt;
  }
  Rect important_area(Vec2 size) const override;

 private:
  EventResult changed();
  std::string content_;
  std::size_t cursor_ = 0;        // byte index into content_
  std::size_t scroll_ = 0;        // first visible column
  std::size_t width_ = 0;         // at the last layout
  bool enabled_ = true;
  std::shared_ptr<EditCallback> on_edit_;
  std::shared_ptr<SubmitCallback> on_submit_;
};

}  // namespace vesk::tuifw
