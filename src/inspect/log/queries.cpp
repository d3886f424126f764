/*
 * Answers questions over log records already read, without copying them. Score tests go through
 * `shows_as`, which looks inside the value's variant directly. `is_correct` and `default_score`
 * both use it to pick out scores whose text is "C" or "I". The metric lookups consult only the
 * first score of the results. `MetricsIter` flattens either shape of metric definitions into
 * (group name, definition) pairs. It holds pointers into the borrowed `Metrics`, which must
 * outlive it and stay unchanged while it walks.
 */
#include "inspect/log/queries.hpp"

#include <algorithm>
#include <variant>
#include <vector>

#include "debug/debug.hpp"

namespace vesk::inspect::log {

namespace {

// Whether a score value's text form is exactly `letter`. Only a text scalar can show as one
// capital letter: numbers and truth values show as digits or words, sequences and maps in
// brackets. So the test needs no text to be built.
bool shows_as(const scorer::Value& value, std::string_view letter) {
  const auto* scalar = std::get_if<scorer::Scalar>(&value);
  if (!scalar) return false;
  const auto* s = std::get_if<std::string>(scalar);
  return s && *s == letter;
}

std::optional<double> first_metric(const EvalResults& results, const std::string& name) {
  if (results.scores.empty()) return std::nullopt;
  const auto& metrics = results.scores.front().metrics;
  const auto it = metrics.find(name);
  if (it == metrics.end()) return std::nullopt;
  // Either alternative is widened to double; an int64 beyond 2^53 rounds, e.g. 9007199254740993
  // gives 9007199254740992.
  return std::visit([](auto v) { return static_cast<double>(v); },
                    static_cast<const std::variant<std::int64_t, double>&>(it->second.value));
}

}  // namespace

std::string text_form(const py::Any& value) {
  return std::visit(
      [](const auto& form) -> std::string {
        using F = std::decay_t<decltype(form)>;
        // Int and Float are converted; every other form returns its stored text as is.
        if constexpr (std::is_same_v<F, py::Any::Int>) {
          return std::to_string(form.value);
        } else if constexpr (std::is_same_v<F, py::Any::Float>) {
          return debug::float_text(form.value);
        } else {
          return form.value;
        }
      },
      value.value);
}

std::optional<bool> is_correct(const EvalSample& sample) {
  if (!sample.scores || sample.scores->empty()) return std::nullopt;
  bool correct = false;
  for (const auto& [name, score] : *sample.scores) {
    // An "I" decides at once, whatever the map order; e.g. scores {a: "C", b: "I"} give false.
    if (shows_as(score.value, "I")) return false;
    if (shows_as(score.value, "C")) correct = true;
  }
  // Scores present but none of them "C" or "I", e.g. {a: 0.5}, give false rather than none.
  return correct;
}

std::optional<std::pair<std::string_view, const scorer::Score*>> default_score(const EvalSample& sample) {
  if (!sample.scores) return std::nullopt;
  // The qualifying entry with the least name; no need to sort every name.
  const std::pair<const std::string, scorer::Score>* best = nullptr;
  for (const auto& entry : *sample.scores) {
    if (!shows_as(entry.second.value, "C") && !shows_as(entry.second.value, "I")) continue;
    // std::string's comparison is byte order, so a score named "B" is chosen over one named "a".
    if (!best || entry.first < best->first) best = &entry;
  }
  if (!best) return std::nullopt;
  // Both members of the pair point into `sample`, which must outlive the result.
  return std::pair<std::string_view, const scorer::Score*>(best->first, &best->second);
}

std::optional<double> first_accuracy(const EvalResults& results) { return first_metric(results, "accuracy"); }

std::optional<double> first_stderr(const EvalResults& results) { return first_metric(results, "stderr"); }

std::optional<std::string> task_description(const EvalSpec& spec) {
  const auto it = spec.task_attribs.find("description");
  if (it == spec.task_attribs.end()) return std::nullopt;
  return text_form(it->second);
}

// ---- MetricsIter ------------------------------------------------------------------------------

MetricsIter::MetricsIter(const Metrics& metrics) : metrics_(&metrics) {
  // The map form opens its only walk here; the list form opens one walk per map item as `next`
  // reaches it.
  if (const auto* groups = std::get_if<MetricGroups>(&metrics)) groups_.open(*groups);
}

std::optional<MetricsIter::Item> MetricsIter::GroupsWalk::next() {
  while (entry != groups->end()) {
    // An empty group fails this test at once and is passed over by moving to the next entry.
    if (index < entry->second.size()) {
      const auto& definition = entry->second[index++];
      return Item(std::string_view(entry->first), &definition);
    }
    ++entry;
    index = 0;
  }
  return std::nullopt;
}

std::optional<MetricsIter::Item> MetricsIter::next() {
  // In the map form the walk alone yields everything, and it keeps returning none once `entry`
  // reaches the end.
  if (std::holds_alternative<MetricGroups>(*metrics_)) return groups_.next();
  const auto& list = std::get<std::vector<MetricsOneOrMap>>(*metrics_);
  while (true) {
    if (in_groups_) {
      // A map item opened on an earlier call is finished before the next list item is taken.
      if (auto item = groups_.next()) return item;
      in_groups_ = false;
    }
    // Once past the list, `item_` stays there, so every later call returns none.
    if (item_ >= list.size()) return std::nullopt;
    const MetricsOneOrMap& one_or_map = list[item_++];
    if (const auto* one = std::get_if<EvalMetricDefinition>(&one_or_map)) return Item(std::nullopt, one);
    // A map item yields nothing by itself; the loop turns back to draw its first definition, or
    // moves on if it has none.
    groups_.open(std::get<MetricGroups>(one_or_map));
    in_groups_ = true;
  }
}

}  // namespace vesk::inspect::log
