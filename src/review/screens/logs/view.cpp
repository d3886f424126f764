/*
 * Loads the directory's log headers into the logs table and defines how each column shows and
 * orders a log. refresh_items lists and reads under the Python interpreter lock, applies the
 * optional Filter, then hands the rows to the table with the selected task id; a failed listing
 * switches the view to an error page instead. The column specialisation compares with weak
 * orderings that put absent values first, and formats each cell. Scores sort on score_key, an
 * integer in thousandths, so two accuracies shown differently to four decimals can still sort as
 * equal.
 */
#include "review/screens/logs/view.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "inspect/log/access.hpp"
#include "inspect/log/queries.hpp"
#include "logger/log.hpp"
#include "py/py.hpp"
#include "review/screens/common.hpp"
#include "review/theme.hpp"
#include "rfc3339/rfc3339.hpp"
#include "util/util.hpp"

namespace vesk::review::screens::logs::view {

using inspect::log::EvalLog;

namespace {

// A run type for filtering: none counts as the empty text.
std::string_view run_type_text(const EvalLog& log) { return common::run_type(log).value_or(""); }
// An absent dataset name reads as the empty text, like a missing run type.
std::string_view dataset_text(const EvalLog& log) {
  return log.eval.dataset.name ? std::string_view(*log.eval.dataset.name) : std::string_view();
}

}  // namespace

std::optional<std::int64_t> score_key(const EvalLog& log) {
  if (!log.results) return std::nullopt;
  const auto accuracy = inspect::log::first_accuracy(*log.results);
  if (!accuracy) return std::nullopt;
  // Example: accuracy 0.87654 gives 876.54, kept as 876; 0.8769 also gives 876, so both sort as
  // equal.
  const double product = *accuracy * 1000.0;
  // NaN compares false with everything and cannot be cast, so it is mapped to 0 before the range
  // checks.
  if (std::isnan(product)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double limit = 9223372036854775808.0;
  // Converting a double outside the int64 range is undefined, so infinities and huge products are
  // clamped first.
  if (product >= limit) return std::numeric_limits<std::int64_t>::max();
  if (product <= -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(product);  // truncates toward zero
}

Filter Filter::from(const EvalLog& log) {
  // Every field is present, with a missing run type or dataset name turned into "", so a filter
  // built from a log always matches that log.
  return Filter{log.eval.task, std::string(run_type_text(log)), std::string(inspect::log::text(log.status)),
                log.eval.model, std::string(dataset_text(log))};
}

void Filter::merge(const Filter& other) {
  // Absent values in other leave this filter's own values, so merge cannot clear a field.
  if (other.task) task = other.task;
  if (other.type) type = other.type;
  if (other.status) status = other.status;
  if (other.model) model = other.model;
  if (other.dataset) dataset = other.dataset;
}

bool Filter::filter(const EvalLog& log) const {
  // Any present value that differs rejects the log; a filter with no values present accepts every
  // log.
  if (task && *task != log.eval.task) return false;
  if (type && *type != run_type_text(log)) return false;
  if (status && *status != inspect::log::text(log.status)) return false;
  if (model && *model != log.eval.model) return false;
  if (dataset && *dataset != dataset_text(log)) return false;
  return true;
}

LogsView::LogsView(std::string log_dir, std::unique_ptr<LogsTable> table) : log_dir_(std::move(log_dir)) {
  // The raw pointers are taken before ownership moves into pages_.
  table_ = table.get();
  // The page indexes come from add_screen, replacing the member defaults.
  table_page_ = pages_.add_screen(std::move(table));
  auto error = std::make_unique<tuifw::TextView>();
  error_ = error.get();
  error_page_ = pages_.add_screen(std::move(error));
  pages_.set_active_screen(table_page_);
}

void LogsView::refresh_items() {
  std::vector<EvalLog> logs;
  std::optional<Error> failure;
  {
    // py::start must succeed before the lock is taken; its failure is treated like a failed
    // listing.
    if (auto started = py::start(); !started.ok()) {
      failure = std::move(started).error();
    } else {
      // The lock is held only within this block, for the listing and every header read; filtering
      // and the table update below run without it.
      py::LockScope lock;
      auto listed = inspect::log::list_logs_filter(log_dir_, true);
      if (!listed.ok()) {
        failure = std::move(listed).error();
      } else {
        logs.reserve(listed->size());
        for (const auto& info : *listed) {
          auto header = inspect::log::read_log_header(info.name);
          // A header that cannot be read is logged and left out, and the rest are still shown.
          if (header.ok()) {
            logs.push_back(std::move(header).value());
          } else {
            LOG_ERROR("Reading {}: {}", info.name, py::error_report(header.error()));
          }
        }
      }
    }
  }
  if (failure) {
    // Nothing may reach the terminal under the interface: the error is made into text once, shown
    // on the error page and kept in the log buffer.
    const std::string text = py::error_report(*failure);
    LOG_ERROR("Error loading logs: {}", text);
    error_->set_content(tuifw::StyledString("Error loading logs: " + text));
    pages_.set_active_screen(error_page_);
    return;
  }
  // Filtering comes after every header is read, so the log buffer also records failures of logs
  // the filter would drop.
  if (filter_) std::erase_if(logs, [&](const EvalLog& log) { return !filter_->filter(log); });
  // The selected log's task id is taken before the items are replaced and passed as the active
  // item's id; with no selection the items are set plainly.
  if (const auto* selected = table_->selected()) {
    std::string active = selected->eval.task_id;
    table_->set_items_with_active(std::move(logs), active);
  } else {
    table_->set_items(std::move(logs));
  }
  // A success after an earlier failure switches back from the error page.
  pages_.set_active_screen(table_page_);
}

}  // namespace vesk::review::screens::logs::view

namespace vesk::review::components::table {

using inspect::log::EvalLog;
using screens::logs::view::Col;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::StyledString;

namespace {

// string_view::compare orders by character value with no locale, so "Z" sorts before "a".
std::weak_ordering bytewise(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

// Absent before present; two present values by `cmp`.
template <class T, class F>
std::weak_ordering absent_first(const std::optional<T>& a, const std::optional<T>& b, F cmp) {
  // Absent sorts first because false <=> true is less; two absent values are equivalent.
  if (!a || !b) return static_cast<bool>(a) <=> static_cast<bool>(b);
  return cmp(*a, *b);
}

std::string score_text(const EvalLog& log) {
  if (!log.results) return {};
  const auto accuracy = inspect::log::first_accuracy(*log.results);
  if (!accuracy) return {};
  if (std::isnan(*accuracy)) return "NaN";
  return fmt::format("{:.4f}", *accuracy);
}

}  // namespace

std::weak_ordering TableColExt<EvalLog, Col>::cmp(Col col, const EvalLog& a, const EvalLog& b) {
  switch (col) {
    case Col::Id: return bytewise(a.eval.task_id, b.eval.task_id);
    case Col::Task: return bytewise(a.eval.task, b.eval.task);
    case Col::Type:
      return absent_first(screens::common::run_type(a), screens::common::run_type(b), bytewise);
    // Status orders by its enum value, not by its text.
    case Col::Status: return static_cast<int>(a.status) <=> static_cast<int>(b.status);
    case Col::Model: return bytewise(a.eval.model, b.eval.model);
    case Col::Dataset: return absent_first(a.eval.dataset.name, b.eval.dataset.name, bytewise);
    case Col::Score:
      return absent_first(screens::logs::view::score_key(a), screens::logs::view::score_key(b),
                          [](std::int64_t x, std::int64_t y) -> std::weak_ordering { return x <=> y; });
    case Col::Samples: {
      auto count = [](const EvalLog& l) -> std::optional<std::size_t> {
        if (!l.eval.dataset.sample_ids) return std::nullopt;
        return l.eval.dataset.sample_ids->size();
      };
      return absent_first(count(a), count(b),
                          [](std::size_t x, std::size_t y) -> std::weak_ordering { return x <=> y; });
    }
    // Creation times compare directly on the timestamps.
    case Col::Created: return a.eval.created <=> b.eval.created;
  }
  // This line is reached only for a value outside Col's enumerators.
  return std::weak_ordering::equivalent;
}

StyledString TableColExt<EvalLog, Col>::fmt(Col col, const EvalLog& log) {
  switch (col) {
    // The id cell shows only the first four bytes of the task id.
    case Col::Id: return StyledString::styled(std::string(util::byte_prefix(log.eval.task_id, 4)), Effect::Dim);
    case Col::Task:
      return StyledString::styled(log.eval.task, theme::fg(Color::light(BaseColor::Yellow)));
    case Col::Type: return screens::common::StyledEvalLog::styled_run_type(log);
    case Col::Status: return screens::common::StyledEvalLog::styled_status(log);
    case Col::Model: return StyledString::styled(util::fit_path_name(log.eval.model, 20), tuifw::Style::none());
    case Col::Dataset:
      return StyledString::styled(util::fit_path_name(log.eval.dataset.name.value_or(""), 20), tuifw::Style::none());
    // A log without results or accuracy shows an empty cell, and NaN shows "NaN" though it sorts
    // as 0.
    case Col::Score: return StyledString::styled(score_text(log), tuifw::Style::none());
    case Col::Samples: {
      const auto& ids = log.eval.dataset.sample_ids;
      return StyledString::styled(ids ? std::to_string(ids->size()) : std::string(), tuifw::Style::none());
    }
    case Col::Created:
      // The age is measured from the moment the cell is formatted.
      return StyledString::styled(log.eval.created.to_human_since(rfc3339::Timestamp::now()), Effect::Dim);
  }
  return {};
}

bool TableColExt<EvalLog, Col>::descending_first(Col col) {
  return col == Col::Score || col == Col::Samples || col == Col::Created;
}

}  // namespace vesk::review::components::table
