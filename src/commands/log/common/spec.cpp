/*
 * Parses log spec text and applies specs to a list of log IDs. from_str turns each target into an
 * index, a range, an open range or an ID prefix. select_positions marks the positions these select
 * in a vector of flags and returns them in ascending order, so duplicates and overlapping specs
 * collapse into one entry each.
 */
#include "commands/log/common/spec.hpp"

#include <algorithm>

namespace vesk::commands::log::common {

std::optional<std::uint64_t> parse_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Checks for overflow before multiplying. With value 1844674407370955161 and digit 6,
    // (UINT64_MAX - 6) / 10 is 1844674407370955160, so the text is refused rather than wrapping
    // around.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

Result<LogSpec> LogSpec::from_str(std::string_view text) {
  // A plain number is tried first, so "3" is always an index, even when some log ID starts with
  // "3".
  if (auto n = parse_number(text)) return LogSpec{Index{*n}};
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return LogSpec{Id{std::string(text)}};
  auto start = text.substr(0, colon);
  auto end = text.substr(colon + 1);
  auto bad = [](std::string_view part) {
    return Error::general("Invalid range value '" + std::string(part) + "' - expected a number");
  };
  // An empty start means 1, so ":4" covers 1 to 4.
  std::uint64_t first = 1;
  if (!start.empty()) {
    auto n = parse_number(start);
    if (!n) return bad(start);
    first = *n;
  }
  if (end.empty()) return LogSpec{RangeFrom{first}};
  auto last = parse_number(end);
  if (!last) return bad(end);
  // The ends are put in order: "5:3" gives the range 3 to 5.
  return LogSpec{Range{std::min(first, *last), std::max(first, *last)}};
}

Result<std::vector<std::size_t>> select_positions(const std::vector<std::string_view>& log_ids,
                                                  const std::vector<LogSpec>& specs) {
  const std::uint64_t count = log_ids.size();
  std::vector<bool> chosen(log_ids.size(), false);
  // Valid list numbers run from 1 to count; 0 and anything above count are outside.
  auto in_list = [&](std::uint64_t n) { return n >= 1 && n <= count; };

  // No specs act as a single "1:", selecting every log.
  std::vector<LogSpec> every{LogSpec{LogSpec::RangeFrom{1}}};
  for (const auto& spec : specs.empty() ? every : specs) {
    if (auto* index = std::get_if<LogSpec::Index>(&spec.value)) {
      if (!in_list(index->n)) return Error::general("log index does not exist");
      chosen[index->n - 1] = true;
    } else if (auto* range = std::get_if<LogSpec::Range>(&spec.value)) {
      if (!in_list(range->first) || !in_list(range->last)) return Error::general("log range does not exist");
      for (auto n = range->first; n <= range->last; ++n) chosen[n - 1] = true;
    } else if (auto* from = std::get_if<LogSpec::RangeFrom>(&spec.value)) {
      // Unlike an index or a closed range, an open range starting outside the list selects nothing
      // instead of failing. On an empty listing, the default "1:" therefore selects nothing.
      if (!in_list(from->first)) continue;
      for (auto n = from->first; n <= count; ++n) chosen[n - 1] = true;
    } else {
      const auto& prefix = std::get<LogSpec::Id>(spec.value).prefix;
      std::vector<std::size_t> matches;
      for (std::size_t i = 0; i < log_ids.size(); ++i)
        if (log_ids[i].starts_with(prefix)) matches.push_back(i);
      // An ambiguous prefix fails and names every ID it matches. A prefix that matches no log is
      // passed over without an error.
      if (matches.size() > 1) {
        std::string ids;
        for (auto i : matches) {
          if (!ids.empty()) ids += ", ";
          ids += log_ids[i];
        }
        return Error::general("Log spec '" + prefix + "' matches more than one log: " + ids +
                              "\n\nUse the full log ID instead.");
      }
      if (matches.size() == 1) chosen[matches.front()] = true;
    }
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < chosen.size(); ++i)
    if (chosen[i]) out.push_back(i);
  return out;
}

}  // namespace vesk::commands::log::common
