// One sample of an evaluation log, and the reduced sample scores of a scorer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inspect/event/event.hpp"
#include "inspect/log/sample_input.hpp"
#include "inspect/model/chat_message.hpp"
#include "inspect/model/model_output.hpp"
#include "inspect/scorer/score.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::log {

struct EvalSample {
  SampleId id;
  std::int64_t epoch = 0;
  SampleInput input;
  Target target;
  std::optional<std::vector<std::string>> files;
  std::optional<std::string> setup;
  std::vector<model::ChatMessage> messages;
  model::ModelOutput output;
  std::optional<py::Map<scorer::Score>> scores;
  py::Map<py::Any> metadata;
  std::vector<event::Event> events;
  py::Map<std::string> attachments;

  // The declared reading, sharing the messages that its model events reference more than once
  // (py::ShareScope); a failure is labelled with the sample's id and epoch as the object
  // holds them ("sample id 'a', epoch 1"). Lock held.
  static Result<EvalSample> extract(PyObject* o);
};
inline const auto& py_record(EvalSample*) {
  static const auto r = py::record(
      "EvalSample", py::field("id", &EvalSample::id), py::field("epoch", &EvalSample::epoch),
      py::field("input", &EvalSample::input), py::field("target", &EvalSample::target),
      py::field("files", &EvalSample::files), py::field("setup", &EvalSample::setup),
      py::field("messages", &EvalSample::messages), py::field("output", &EvalSample::output),
      py::field("scores", &EvalSample::scores), py::field("metadata", &EvalSample::metadata),
      py::field("events", &EvalSample::events), py::field("attachments", &EvalSample::attachments));
  return r;
}

// One reduced sample score, of which only the sample's ID is kept.
struct EvalSampleScore {
  std::optional<SampleId> sample_id;
};
inline const auto& py_record(EvalSampleScore*) {
  static const auto r = py::record("EvalSampleScore", py::field("sample_id", &EvalSampleScore::sample_id));
  return r;
}

struct EvalSampleReductions {
  std::string scorer;
  std::optional<std::string> reducer;
  std::vector<EvalSampleScore> samples;
};
inline const auto& py_record(EvalSampleReductions*) {
  static const auto r = py::record("EvalSampleReductions", py::field("scorer", &EvalSampleReductions::scorer),
                                   py::field("reducer", &EvalSampleReductions::reducer),
                                   py::field("samples", &EvalSampleReductions::samples));
  return r;
}

}  // namespace vesk::inspect::log
