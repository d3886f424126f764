// The list of logs on the logs screen: its table columns (cell text, style and order), the
// filter over logs, and the view that loads the logs of the directory into the table.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "inspect/log/eval_log.hpp"
#include "review/components/table.hpp"
#include "tui/views/screens_view.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::logs::view {

inline constexpr std::string_view log_target = "vesk::review::screens::logs::view";

// The columns of the logs table, in display order.
enum class Col : std::uint8_t { Id, Task, Type, Status, Model, Dataset, Score, Samples, Created };

// The score a log sorts by: its first accuracy times 1000, truncated toward zero (NaN as 0,
// out-of-range products as the integer bounds); nothing without results or accuracy.
std::optional<std::int64_t> score_key(const inspect::log::EvalLog& log);

// Keeps the logs that match every present value exactly (an empty value matches an absent
// dataset name or run type).
struct Filter {
  std::optional<std::string> task = std::nullopt;
  std::optional<std::string> type = std::nullopt;
  std::optional<std::string> status = std::nullopt;
  std::optional<std::string> model = std::nullopt;
  std::optional<std::string> dataset = std::nullopt;

  // The five values of a log, all present.
  static Filter from(const inspect::log::EvalLog& log);
  // Every value present in `other` replaces this filter's value.
  void merge(const Filter& other);
  bool filter(const inspect::log::EvalLog& log) const;

  friend bool operator==(const Filter&, const Filter&) = default;
};

using LogsTable = components::table::TableView<inspect::log::EvalLog, Col>;

// The logs of the directory in a table, or the error of the last listing that failed.
class LogsView : public tuifw::ViewWrapper {
 public:
  LogsView(std::string log_dir, std::unique_ptr<LogsTable> table);

  // Lists the directory's active logs and reads their headers (under the interpreter lock),
  // keeps those the filter accepts, and puts them in the table with the selected log kept.
  // A failed listing shows its error instead of the table, which keeps its items.
  void refresh_items();

  const std::string& log_dir() const { return log_dir_; }
  LogsTable& table() { return *table_; }
  const LogsTable& table() const { return *table_; }
  const std::optional<Filter>& filter() const { return filter_; }
  void set_filter(std::optional<Filter> filter) { filter_ = std::move(filter); }
  // Whether the error page is shown instead of the table.
  bool showing_error() const { return pages_.active_screen() == error_page_; }
  const tuifw::TextView& error_view() const { return *error_; }

 protected:
  tuifw::View& inner() override { return pages_; }
  const tuifw::View& inner() const override { return pages_; }

 private:
  std::string log_dir_;
  tui::views::screens_view::ScreensView pages_;
  std::optional<Filter> filter_;
  LogsTable* table_;         // owned by pages_
  tuifw::TextView* error_;   // owned by pages_
  std::size_t table_page_ = 0;
  std::size_t error_page_ = 1;
};

}  // namespace vesk::review::screens::logs::view

namespace vesk::review::components::table {

template <>
struct TableColExt<inspect::log::EvalLog, screens::logs::view::Col> {
  static std::weak_ordering cmp(screens::logs::view::Col col, const inspect::log::EvalLog& a,
                                const inspect::log::EvalLog& b);
  static tuifw::StyledString fmt(screens::logs::view::Col col, const inspect::log::EvalLog& log);
  // Score, Samples and Created sort descending first.
  static bool descending_first(screens::logs::view::Col col);
};

template <>
struct TableItemId<inspect::log::EvalLog> {
  static std::string id(const inspect::log::EvalLog& log) { return log.eval.task_id; }
};

}  // namespace vesk::review::components::table
