// The two headers of the sample page: the log's (task, model, status, age, description,
// accuracy, standard error) and the active sample's (its id and its verdict).
#pragma once

#include "inspect/log/eval_log.hpp"
#include "rfc3339/rfc3339.hpp"
#include "tuifw/view.hpp"
#include "tuifw/views/linear_layout.hpp"

namespace vesk::review::screens::log::simplified::header {

// Finds its parts by name in its own layout: "task", "model", "status", "created",
// "description", "acc" and "stderr".
class LogHeader : public tuifw::Wrapper<tuifw::LinearLayout> {
 public:
  // Every text and value empty.
  LogHeader();

  // Fills every part from the log; the age is relative to `now`. The description is the first
  // line of the task's description, followed by "..." when it has more (or ends in a line
  // feed); accuracy and standard error show two decimals, nothing without results.
  void set_log(const inspect::log::EvalLog& log, rfc3339::Timestamp now = rfc3339::Timestamp::now());
  // Empties every text and both values.
  void clear();
};

// Finds its parts by name in its own layout: "sample" and "score".
class SampleHeader : public tuifw::Wrapper<tuifw::LinearLayout> {
 public:
  SampleHeader();

  // "Sample " and the id; the verdict of the sample's default score ("Correct", "Incorrect" or
  // the value's text), nothing when it has none.
  void set_sample(const inspect::log::EvalSample& sample);
};

}  // namespace vesk::review::screens::log::simplified::header
