/*
 * Builds the error texts of failed declared reads: the error of an untagged choice whose every
 * alternative failed, and the unknown-word error of tagged choices and vocabularies.
 */
#include "py/record.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vesk::py::detail {

Error choice_error(std::string_view choice, std::span<const std::string_view> names,
                   std::span<const std::optional<Error>> errors) {
  std::string text = fmt::format("failed to extract enum {} ('{}')", choice, fmt::join(names, " | "));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The name fills both slots, so alternative Map of choice Value gives "- variant Map (Map):
    // ... field Value::Map.0".
    fmt::format_to(std::back_inserter(text), "\n- variant {0} ({0}): TypeError: failed to extract field {1}::{0}.0",
                   names[i], choice);
    // An alternative with no stored error, or past the end of `errors`, gets its line without a
    // cause.
    if (i < errors.size() && errors[i]) {
      text += ", caused by ";
      text += chain_text(*errors[i]);
    }
  }
  return new_error(Exc::TypeError, text);
}

Error unknown_word(Exc exc, std::string_view unknown, std::string_view word) {
  return new_error(exc, fmt::format("{} '{}'", unknown, word));
}

}  // namespace vesk::py::detail
