// Log records built in C++ for the tests of the sample page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspect/log/eval_log.hpp"
#include "inspect/model_fixture.hpp"

namespace vesk::review::screens::log::simplified::test {

namespace m = inspect::model;

// Builds a score whose value is the given text as a scalar, with an optional answer; the two
// remaining fields stay empty. The page tests pass "C" or "I" here, which the page shows as
// Correct or Incorrect.
inline inspect::scorer::Score score(const char* value, std::optional<std::string> answer = {}) {
  return {inspect::scorer::Value(inspect::scorer::Scalar(std::string(value))), std::move(answer), {}, {}};
}

// Builds a sample with a fixed input, target and one output choice, so page tests can search the
// screen for "the input", "the target" and "the output". Scores stay absent unless given, which is
// not the same as an empty map.
inline inspect::log::EvalSample sample(inspect::log::SampleId id, std::optional<py::Map<inspect::scorer::Score>> scores = {}) {
  inspect::log::EvalSample s{};
  s.id = std::move(id);
  s.input = inspect::log::SampleInput(std::string("the input"));
  s.target = inspect::log::Target(std::string("the target"));
  s.output = m::testing::output_of({std::string("the output")});
  s.scores = std::move(scores);
  return s;
}

// Wraps an error event whose error holds the message and a fixed traceback text; the page tests
// look for these messages on screen.
inline inspect::event::Event error_event(std::string message) {
  inspect::event::ErrorEvent e{};
  e.error = {std::move(message), "Traceback"};
  return e;
}

// Builds a log with task "popularity" and model "mockllm/model". Passing std::nullopt gives a log
// with no sample list at all, which the page reports differently from an empty list.
inline inspect::log::EvalLog log_of(std::optional<std::vector<inspect::log::EvalSample>> samples,
                                    inspect::log::EvalStatus status = inspect::log::EvalStatus::Success) {
  inspect::log::EvalLog log{};
  log.status = status;
  log.eval.task = "popularity";
  log.eval.model = "mockllm/model";
  log.samples = std::move(samples);
  return log;
}

}  // namespace vesk::review::screens::log::simplified::test
