// Small value types read from Python that many records share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "debug/debug.hpp"
#include "error/error.hpp"
#include "py/object.hpp"
#include "py/record.hpp"
#include "rfc3339/rfc3339.hpp"

namespace vesk::py {

// A Python value kept in a loose form: a text, an integer, a float, or else the object's text.
struct Any {
  struct Str {
    std::string value;
    bool operator==(const Str&) const = default;
  };
  struct Int {
    std::int64_t value;
    bool operator==(const Int&) const = default;
  };
  struct Float {
    double value;
    bool operator==(const Float&) const = default;
  };
  struct Other {
    std::string value;
    bool operator==(const Other&) const = default;
  };
  std::variant<Str, Int, Float, Other> value;

  bool operator==(const Any&) const = default;

  // A str gives Str; else a 64-bit integer (int, bool, __index__) Int; else a float (float,
  // __float__, integers too large for 64 bits) Float; else Other with the object's text.
  // Never fails. Lock held.
  static Any extract(PyObject* object);
};

// A point in time in UTC, read from milliseconds since the epoch, RFC 3339 text, or an object
// with isoformat().
class EpochMillis {
 public:
  EpochMillis() = default;
  explicit EpochMillis(rfc3339::Timestamp t) : t_(t) {}

  // Lock held. Fails with ValueError "invalid datetime ISO string '{text}'" for text that is not
  // RFC 3339, TypeError "{text} cannot be converted to EpochMillis" for other objects without a
  // usable isoformat().
  static Result<EpochMillis> extract(PyObject* object);

  rfc3339::Timestamp timestamp() const { return t_; }

  // The time relative to `now` in English: "now", "11 seconds ago", "in 2 hours", "a year ago".
  std::string to_human_since(rfc3339::Timestamp now) const;

  // "EpochMillis(2024-05-01T12:00:03.250Z)".
  std::string debug_text() const;

  friend auto operator<=>(const EpochMillis&, const EpochMillis&) = default;
  friend bool operator==(const EpochMillis&, const EpochMillis&) = default;

 private:
  rfc3339::Timestamp t_;
};

// A parsed task docstring as the companion's parse_task_doc returns it.
struct DocstringParam {
  std::string arg_name;
  std::optional<std::string> description;
  std::optional<std::string> type_name;
};
inline const auto& py_record(DocstringParam*) {
  static const auto r = record("DocstringParam", field("arg_name", &DocstringParam::arg_name),
                               field("description", &DocstringParam::description),
                               field("type_name", &DocstringParam::type_name));
  return r;
}

struct DocstringReturns {
  std::optional<std::string> description;
};
inline const auto& py_record(DocstringReturns*) {
  static const auto r = record("DocstringReturns", field("description", &DocstringReturns::description));
  return r;
}

struct Docstring {
  std::optional<std::string> description;
  std::optional<std::string> short_description;
  std::vector<DocstringParam> params;
  std::optional<DocstringReturns> returns;
};
inline const auto& py_record(Docstring*) {
  static const auto r = record("Docstring", field("description", &Docstring::description),
                               field("short_description", &Docstring::short_description),
                               field("params", &Docstring::params), field("returns", &Docstring::returns));
  return r;
}

}  // namespace vesk::py

namespace vesk::py {

// Str("text"), Int(42), Float(0.5), Other("None").
inline void debug_fmt(debug::Formatter& f, const Any& value) {
  std::visit(
      [&](const auto& form) {
        using F = std::decay_t<decltype(form)>;
        if constexpr (std::is_same_v<F, Any::Str>) f.kind("Str", form.value);
        if constexpr (std::is_same_v<F, Any::Int>) f.kind("Int", form.value);
        if constexpr (std::is_same_v<F, Any::Float>) f.kind("Float", form.value);
        if constexpr (std::is_same_v<F, Any::Other>) f.kind("Other", form.value);
      },
      value.value);
}

// EpochMillis(2024-05-01T12:00:03.250Z); the pretty form puts the time on a line of its own,
// as any other kind's payload.
inline void debug_fmt(debug::Formatter& f, const EpochMillis& value) {
  f.kind("EpochMillis", debug::Verbatim{rfc3339::format(value.timestamp())});
}

}  // namespace vesk::py
