/*
 * Derives display forms from an eval log: the run type comes from the log's tags through the
 * inspect library, and the styled helpers turn the status and run type into styled strings for the
 * screens.
 */
#include "review/screens/common.hpp"

#include <string>

#include "inspect/log/label.hpp"
#include "review/theme.hpp"

namespace vesk::review::screens::common {

using inspect::log::EvalStatus;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::Style;

std::optional<std::string_view> run_type(const inspect::log::EvalLog& log) {
  return inspect::log::run_type(log.eval.tags);
}

tuifw::StyledString StyledEvalLog::styled_status(const inspect::log::EvalLog& log) {
  std::string word(inspect::log::text(log.status));
  switch (log.status) {
    case EvalStatus::Success:
      return tuifw::StyledString::styled(std::move(word), Style::none());
    case EvalStatus::Error:
      return tuifw::StyledString::styled(
          std::move(word), Style(theme::fg(Color::light(BaseColor::Red)), Effect::Dim));
    // Started and Cancelled break out of the switch and take the dim style after it.
    case EvalStatus::Started:
    case EvalStatus::Cancelled:
      break;
  }
  return tuifw::StyledString::styled(std::move(word), Effect::Dim);
}

tuifw::StyledString StyledEvalLog::styled_run_type(const inspect::log::EvalLog& log) {
  // A log without a run type gives a dim empty string.
  return tuifw::StyledString::styled(std::string(run_type(log).value_or("")), Effect::Dim);
}

}  // namespace vesk::review::screens::common
