// The sections of the active sample (Input, Output, Errors, Score, Transcript) in a scrolling
// page, and the memory of which of the Input, Output and Score panels took the focus last.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>

#include "inspect/log/eval_log.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/view.hpp"

namespace vesk::review::screens::log::simplified::body {

// The panel that took the focus last, in the order of the sections.
enum class BodyPanel { Input, Output, Score };

// The remembered panel, shared by the body and its panels' focus callbacks; each takes the
// mutex for one read or write only.
struct PanelMemory {
  std::mutex mutex;
  BodyPanel panel = BodyPanel::Input;

  BodyPanel get() {
    std::lock_guard lock(mutex);
    return panel;
  }
  void set(BodyPanel p) {
    std::lock_guard lock(mutex);
    panel = p;
  }
};

class Body : public tuifw::Wrapper<tui::views::scroll_view::ScrollView> {
 public:
  // An empty page in a scroll view; the remembered panel is Input.
  Body();

  // Rebuilds every section for the sample at `sample` of the log, or shows "No samples for
  // this log." (the log has no sample list) or "No active samples." (no index). With
  // `reset_focus` the remembered panel goes back to Input first. Then the focus goes to the
  // remembered panel when this sample has it, else it stays on the first section. An index
  // must be below the number of samples.
  void set_sample(const inspect::log::EvalLog& log, std::optional<std::size_t> sample, bool reset_focus);
  // Removes every section.
  void clear();

  BodyPanel panel() const { return panel_->get(); }
  tui::views::page_layout::PageLayout& page();

 private:
  std::shared_ptr<PanelMemory> panel_;
};

}  // namespace vesk::review::screens::log::simplified::body
