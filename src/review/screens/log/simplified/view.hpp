// The simplified page of a log: a warning banner when the log did not end successfully, the
// log's header, the active sample's header and the body of the sample's sections. Built once
// by the log screen, refilled for every log and sample, emptied when a log cannot be read.
#pragma once

#include <cstddef>
#include <optional>

#include "inspect/log/eval_log.hpp"
#include "review/screens/log/simplified/body.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/linear_layout.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::simplified::view {

// Finds its parts by name in its own layout: "log_header", "sample_header" and
// "sample_header_container".
class SampleView : public tuifw::Wrapper<tuifw::ResizedView> {
 public:
  // An empty banner, empty headers and an empty body, which has the focus.
  SampleView();

  // Shows the log and the sample at `sample` (an index below the number of samples, or none
  // for a log without any). The sample header is hidden when there is no such sample.
  // `reset_focus` (set when a log is opened) sends the focus back to the Input section;
  // otherwise the section that had it keeps it across samples.
  void set_log_sample(const inspect::log::EvalLog& log, std::optional<std::size_t> sample, bool reset_focus);
  // Empties the log header and removes the body's sections.
  void clear();

  body::Body& body() { return *body_; }

 private:
  tuifw::LinearLayout& rows();

  body::Body* body_ = nullptr;
};

}  // namespace vesk::review::screens::log::simplified::view
