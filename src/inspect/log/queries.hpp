// Small answers over log records already read, for the review screens: a sample's correctness
// and default score, a log's first accuracy and standard error, the task's description, and a
// flat walk over metric definitions. Pure functions: no Python, no I/O, no state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "inspect/log/results.hpp"
#include "inspect/log/sample.hpp"
#include "inspect/log/spec.hpp"
#include "inspect/scorer/score.hpp"
#include "py/value.hpp"

namespace vesk::inspect::log {

// The text form of a loose value: a text (or the text kept for another object) unchanged, an
// integer in decimal, a float in its text form (1.0 gives "1").
std::string text_form(const py::Any& value);

// Whether the sample is correct: none without scores; false when any score's value is the
// text "I"; else true when one is the text "C"; else false.
std::optional<bool> is_correct(const EvalSample& sample);

// The first score, by name in ascending byte order, whose value is the text "C" or "I".
std::optional<std::pair<std::string_view, const scorer::Score*>> default_score(const EvalSample& sample);

// The "accuracy" or "stderr" metric of the first score of the results, as a float; later
// scores are never searched.
std::optional<double> first_accuracy(const EvalResults& results);
std::optional<double> first_stderr(const EvalResults& results);

// The text form of the task's "description" attribute, whole.
std::optional<std::string> task_description(const EvalSpec& spec);

// A walk over borrowed metric definitions, yielding each definition with the name of the
// group that holds it (none for a definition standing alone in the list form). Groups follow
// their map's own order.
class MetricsIter {
 public:
  using Item = std::pair<std::optional<std::string_view>, const EvalMetricDefinition*>;

  explicit MetricsIter(const Metrics& metrics);

  // The next pair, or none at the end (and at every call after it).
  std::optional<Item> next();

 private:
  // The walk inside one map of groups: its entries, and the position in the current entry.
  struct GroupsWalk {
    const MetricGroups* groups = nullptr;
    MetricGroups::const_iterator entry;
    std::size_t index = 0;
    void open(const MetricGroups& g) {
      groups = &g;
      entry = g.begin();
      index = 0;
    }
    std::optional<Item> next();
  };

  const Metrics* metrics_;
  std::size_t item_ = 0;  // list form: the next item of the list
  bool in_groups_ = false;  // list form: inside a map item (item_ already past it)
  GroupsWalk groups_;
};

}  // namespace vesk::inspect::log
