// The prompt library: the lines, prompts and closing lines through which the commands
// talk to the user on standard error, drawn by the process-wide theme (prompt/theme.hpp).
//
// A prompt reads the keyboard from standard input in raw mode. Esc or Ctrl-C cancels it:
// the prompt draws its cancelled state and fails with an I/O error of kind Interrupted.
// Without a terminal on standard input a prompt fails at once with an I/O error.
// Every text given to the library is drawn through prompt::Text: control characters in it
// are shown, not sent; what a person types is returned as typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/error.hpp"
#include "prompt/text.hpp"

namespace vesk::prompt {

// The line that opens a dialog (the caller styles the title, usually bold).
error::Status intro(const Text& title);
// The closing line of a dialog that succeeded.
error::Status outro(const Text& message);
// The closing line of a dialog that failed or was cancelled; the message is red.
error::Status outro_cancel(const Text& message);

// Message lines. A message may hold line breaks; its further lines hang under the first.
error::Status step(const Text& message);
error::Status info(const Text& message);
error::Status remark(const Text& message);
error::Status error(const Text& message);

// A text input of one line or several. An answer that is not valid UTF-8 (what a terminal set
// to another encoding sends) is refused with "Not valid UTF-8 text", to be corrected.
class Input {
 public:
  explicit Input(Text prompt) : prompt_(std::move(prompt)) {}
  // Shown dim while nothing is typed.
  Input& placeholder(std::string text) { placeholder_ = std::move(text); return *this; }
  // Text that the input starts with, to be accepted or edited.
  Input& default_input(std::string text) { default_ = std::move(text); return *this; }
  // Enter adds a line and Ctrl-D submits.
  Input& multiline(bool on = true) { multiline_ = on; return *this; }
  // Whether an empty answer is refused (it is by default).
  Input& required(bool on) { required_ = on; return *this; }

  Result<std::string> interact();

 private:
  Text prompt_;
  std::string placeholder_;
  std::string default_;
  bool multiline_ = false;
  bool required_ = true;
};

// One item of a selection.
struct ItemText {
  std::string label;
  std::string hint;  // shown beside the item under the cursor, when not empty
};

namespace detail {
// The chosen position among `items`, starting on `initial`.
Result<std::size_t> select_index(const Text& prompt, const std::vector<ItemText>& items,
                                 std::size_t initial);
// The positions selected, in ascending order; `selected` holds the initial selection.
Result<std::vector<std::size_t>> multiselect_indices(const Text& prompt,
                                                     const std::vector<ItemText>& items,
                                                     std::vector<bool> selected);

// The items of a selection, each a value and its text; `Self` is the selection.
template <class Self, class T>
class Choices {
 public:
  explicit Choices(Text prompt) : prompt_(std::move(prompt)) {}
  Self& item(T value, std::string label, std::string hint = {}) {
    values_.push_back(std::move(value));
    items_.push_back({std::move(label), std::move(hint)});
    return static_cast<Self&>(*this);
  }

 protected:
  Text prompt_;
  std::vector<T> values_;
  std::vector<ItemText> items_;
};

}  // namespace detail

// Choosing one item; returns the chosen item's value.
template <class T>
class Select : public detail::Choices<Select<T>, T> {
 public:
  using detail::Choices<Select<T>, T>::Choices;
  Result<T> interact() {
    if (this->items_.empty()) return Error::general("no items to select from");
    std::size_t i = VESK_TRY(detail::select_index(this->prompt_, this->items_, 0));
    return this->values_[i];
  }
};

// Choosing any number of items; returns the values of the chosen items in item order.
template <class T>
class MultiSelect : public detail::Choices<MultiSelect<T>, T> {
 public:
  using detail::Choices<MultiSelect<T>, T>::Choices;
  // The items selected at the start.
  MultiSelect& initial_values(std::vector<T> values) {
    initial_ = std::move(values);
    return *this;
  }
  Result<std::vector<T>> interact() {
    const auto& values = this->values_;
    std::vector<bool> selected(values.size(), false);
    for (std::size_t i = 0; i < values.size(); ++i)
      for (const auto& v : initial_)
        if (values[i] == v) selected[i] = true;
    auto chosen = VESK_TRY(detail::multiselect_indices(this->prompt_, this->items_, std::move(selected)));
    std::vector<T> out;
    for (auto i : chosen) out.push_back(values[i]);
    return out;
  }

 private:
  std::vector<T> initial_;
};

// A yes/no question.
class Confirm {
 public:
  explicit Confirm(Text prompt) : prompt_(std::move(prompt)) {}
  Confirm& initial_value(bool yes) { initial_ = yes; return *this; }
  Result<bool> interact();

 private:
  Text prompt_;
  bool initial_ = true;
};

}  // namespace vesk::prompt
