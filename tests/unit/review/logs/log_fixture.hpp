// Log headers built in memory for the logs screen tests.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "inspect/log/eval_log.hpp"
#include "rfc3339/rfc3339.hpp"

namespace vesk::review::screens::logs::testing {

// Defaults describe a successful log with a dataset name, no tags, no sample ids and results
// without scores, so each test sets only the fields it varies.
struct LogSpec {
  std::string task_id = "abcdef";
  std::string task = "task";
  std::optional<std::vector<std::string>> tags = std::nullopt;
  inspect::log::EvalStatus status = inspect::log::EvalStatus::Success;
  std::string model = "openai/gpt-4o";
  std::optional<std::string> dataset = "data";
  std::optional<std::size_t> samples = std::nullopt;
  // Milliseconds since the Unix epoch, turned into the creation time through
  // rfc3339::Timestamp::from_millis.
  std::int64_t created_ms = 1'700'000'000'000;
  std::optional<double> accuracy = std::nullopt;  // the first score's accuracy metric
  bool results = true;             // results present (with no scores when no accuracy)
};

inline inspect::log::EvalLog make_log(const LogSpec& s) {
  inspect::log::EvalLog log;
  log.status = s.status;
  log.eval.task_id = s.task_id;
  log.eval.task = s.task;
  log.eval.tags = s.tags;
  log.eval.model = s.model;
  log.eval.dataset.name = s.dataset;
  // Sample ids run from 0 to n-1, so samples = 3 gives [0, 1, 2]; samples = 0 gives a present but
  // empty list, while nullopt leaves the list absent.
  if (s.samples) {
    log.eval.dataset.sample_ids.emplace();
    for (std::size_t i = 0; i < *s.samples; ++i) log.eval.dataset.sample_ids->push_back(static_cast<std::int32_t>(i));
  }
  log.eval.created = py::EpochMillis(rfc3339::Timestamp::from_millis(s.created_ms));
  log.location = "file:///logs/" + s.task_id + ".eval";
  // With results false the log has no results; with results true and no accuracy it has results
  // whose score list is empty.
  if (s.results) {
    inspect::log::EvalResults results;
    if (s.accuracy) {
      inspect::log::EvalScore score;
      score.name = "match";
      score.scorer = "match";
      inspect::log::EvalMetric metric;
      metric.name = "accuracy";
      metric.value = inspect::log::MetricVal(*s.accuracy);
      score.metrics.emplace("accuracy", metric);
      results.scores.push_back(score);
    }
    log.results = results;
  }
  return log;
}

}  // namespace vesk::review::screens::logs::testing
