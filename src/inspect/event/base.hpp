// The fields every transcript event carries.
#pragma once

#include <optional>
#include <string>

#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::event {

// Each event kind holds one of these as its `base` member, and Event::base() reaches it for any
// kind.
struct BaseEvent {
  std::string event_name;
  std::optional<std::string> uuid;
  std::optional<std::string> span_id;
  py::EpochMillis timestamp;
  double working_start = 0;
  std::optional<py::Map<py::Any>> metadata;
  std::optional<bool> pending;
};
// Built once on first use and returned by reference; event_name is read from the Python attribute
// `event`, the same word the Event choice uses to pick the kind.
inline const auto& py_record(BaseEvent*) {
  static const auto r = py::record(
      "BaseEvent", py::field("event_name", "event", &BaseEvent::event_name), py::field("uuid", &BaseEvent::uuid),
      py::field("span_id", &BaseEvent::span_id), py::field("timestamp", &BaseEvent::timestamp),
      py::field("working_start", &BaseEvent::working_start), py::field("metadata", &BaseEvent::metadata),
      py::field("pending", &BaseEvent::pending));
  return r;
}

}  // namespace vesk::inspect::event
