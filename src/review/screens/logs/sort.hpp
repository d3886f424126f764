// The logs sort dialog: chooses the sort column of the logs table, or flips the direction
// of the current one.
#pragma once

#include <memory>
#include <optional>

#include "review/screens/logs/screen.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::logs::sort {

class SortDialog : public tuifw::ViewWrapper {
 public:
  // `sort`: the table's sort when the dialog opens; its column is marked " (toggle)".
  explicit SortDialog(std::optional<screen::LogsSort> sort);

  tuifw::EventResult on_event(const tuifw::Event& event) override;

  // Sorts the logs table by `col`: the same column flips its direction, another one starts
  // descending (Score, Samples, Created) or ascending; then closes the dialog.
  static void toggle_sort(tuifw::Root& root, view::Col col);

 protected:
  tuifw::View& inner() override { return *padded_; }
  const tuifw::View& inner() const override { return *padded_; }

 private:
  std::unique_ptr<tuifw::PaddedView> padded_;
};

}  // namespace vesk::review::screens::logs::sort
