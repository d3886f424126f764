// Log specs: how delete, purge and restore name their logs (list numbers, ranges of them,
// log-ID prefixes), and the chosen logs they yield.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error/error.hpp"
#include "py/value.hpp"

namespace vesk::commands::log::common {

// One target: a list number, a log-ID prefix, a range of list numbers (both ends included,
// first <= last), or every number from one on.
struct LogSpec {
  struct Index {
    std::uint64_t n;
    bool operator==(const Index&) const = default;
  };
  struct Id {
    std::string prefix;
    bool operator==(const Id&) const = default;
  };
  struct Range {
    std::uint64_t first, last;
    bool operator==(const Range&) const = default;
  };
  struct RangeFrom {
    std::uint64_t first;
    bool operator==(const RangeFrom&) const = default;
  };
  std::variant<Index, Id, Range, RangeFrom> value;

  bool operator==(const LogSpec&) const = default;

  // "3" and "+3" are Index 3; "3:5" and "5:3" Range 3..5; ":4" Range 1..4; "4:" and ":"
  // RangeFrom; any other text is an ID prefix. A range end that is not a number fails with
  // "Invalid range value '{end}' - expected a number" (the start is checked first).
  static Result<LogSpec> from_str(std::string_view text);
};

// A list number: an optional "+" and ASCII digits whose value fits in 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text);

// One chosen log of a listing. Equal and ordered by list number alone.
struct SelectedLog {
  std::string name;  // where the log lives: a "file://" URI for a local file
  std::string task;
  std::string log_id;
  std::optional<py::EpochMillis> mtime;
  std::size_t index = 0;  // list number, from 1

  friend bool operator==(const SelectedLog& a, const SelectedLog& b) { return a.index == b.index; }
  friend std::strong_ordering operator<=>(const SelectedLog& a, const SelectedLog& b) {
    return a.index <=> b.index;
  }

  // Soft delete (the file gets ".deleted" appended), or removal of the file when
  // `permanent`. Returns whether the file was changed: a soft delete of a log that is
  // already soft-deleted changes nothing. Never replaces another file.
  Result<bool> delete_(bool permanent) const;
  // Gives a soft-deleted file its former name again. Returns whether the file was changed:
  // a log that is not soft-deleted is left alone. Never replaces another file.
  Result<bool> restore() const;
};

// The list positions (0-based, ascending, each once) that `specs` select among logs with
// the given IDs in listing order; no specs select every log. Fails with "log index does not
// exist", "log range does not exist" or the message of an ambiguous ID prefix.
Result<std::vector<std::size_t>> select_positions(const std::vector<std::string_view>& log_ids,
                                                  const std::vector<LogSpec>& specs);

}  // namespace vesk::commands::log::common
