// One labelled value: a dim label between blanks, then the value, on dark black.
#pragma once

#include <string>

#include "tuifw/views/text_view.hpp"

namespace vesk::review::components::value {

class ValueView : public tuifw::View {
 public:
  explicit ValueView(std::string label) : label_(std::move(label)) {}

  // An empty value shows nothing, not even the label.
  void set_value(const std::string& value);
  const tuifw::StyledString& content() const { return text_.content(); }

  void draw(const tuifw::Printer& printer) const override { text_.draw(printer); }
  void layout(tuifw::Vec2 size) override { text_.layout(size); }
  bool needs_relayout() const override { return text_.needs_relayout(); }
  tuifw::Vec2 required_size(tuifw::Vec2 constraint) override { return text_.required_size(constraint); }

 private:
  tuifw::TextView text_;
  std::string label_;
};

}  // namespace vesk::review::components::value
