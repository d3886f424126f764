// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The logs table's columns (cell text, style, order), the run type, and the logs filter.
#include <gtest/gtest.h>

#include "review/screens/common.hpp"
#include "review/screens/logs/view.hpp"
#include "tuifw/harness.hpp"

#include "review/logs/log_fixture.hpp"

namespace vesk::review::screens::logs {
namespace {

using inspect::log::EvalStatus;
using testing::LogSpec;
using testing::make_log;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::ColorStyle;
using tuifw::ColorType;
using tuifw::Effect;
using tuifw::Style;
using tuifw::StyledString;
using view::Col;
using view::Filter;
using Ext = components::table::TableColExt<inspect::log::EvalLog, Col>;

// Expected cell styles: plain for most columns, and dim for id, type, created, and the started and
// cancelled statuses.
const Style kPlain = Style::none();
const Style kDim = Effect::Dim;

// Builds a styled string made of one span.
StyledString one(std::string text, Style style) { return StyledString::styled(std::move(text), style); }

// Spans as (text, style) pairs, for comparing styled texts.
std::vector<std::pair<std::string, Style>> spans(const StyledString& s) {
  // Comparing (text, style) pairs checks each span's text and style without drawing a grid.
  std::vector<std::pair<std::string, Style>> out;
  for (const auto& span : s.spans()) out.emplace_back(span.text, span.style);
  return out;
}

// Checks each column's cell text and style for one log built from a spec.
TEST(LogsColumns, CellTextAndStyle) {
  struct Case {
    const char* what;
    Col col;
    LogSpec spec;
    StyledString cell;
  };
  const Style light_yellow(ColorStyle::front_only(ColorType::of(Color::light(BaseColor::Yellow))));
  const Style error(ColorStyle::front_only(ColorType::of(Color::light(BaseColor::Red))), Effect::Dim);
  // Ids are cut to four bytes unless that would split a character; in the third case bytes 3 and 4
  // form one UTF-8 character, so the id stays whole. Type takes the first "type:" tag, and "typo"
  // does not count. The long model keeps only its last path part. Accuracy shows four decimals,
  // and missing results or accuracy give empty cells.
  const Case cases[] = {
      {"short id whole", Col::Id, {.task_id = "abc"}, one("abc", kDim)},
      {"id cut to 4 bytes", Col::Id, {.task_id = "abcdef"}, one("abcd", kDim)},
      {"id cut inside a character is whole", Col::Id, {.task_id = "abc\xC3\xA9xy"}, one("abc\xC3\xA9xy", kDim)},
      {"task", Col::Task, {.task = "popularity"}, one("popularity", light_yellow)},
      {"first type: tag", Col::Type, {.tags = std::vector<std::string>{"typo", "type:eval", "type:x"}}, one("eval", kDim)},
      {"no tags", Col::Type, {}, one("", kDim)},
      {"status success", Col::Status, {.status = EvalStatus::Success}, one("success", kPlain)},
      {"status error", Col::Status, {.status = EvalStatus::Error}, one("error", error)},
      {"status started", Col::Status, {.status = EvalStatus::Started}, one("started", kDim)},
      {"status cancelled", Col::Status, {.status = EvalStatus::Cancelled}, one("cancelled", kDim)},
      {"model fits", Col::Model, {.model = "openai/gpt-4o"}, one("openai/gpt-4o", kPlain)},
      {"long model shortened", Col::Model, {.model = "together/meta-llama/Meta-Llama-3.1-405B"},
       one("Meta-Llama-3.1-405B", kPlain)},
      {"dataset", Col::Dataset, {.dataset = "popularity"}, one("popularity", kPlain)},
      {"no dataset name", Col::Dataset, {.dataset = std::nullopt}, one("", kPlain)},
      {"accuracy 1", Col::Score, {.accuracy = 1.0}, one("1.0000", kPlain)},
      {"accuracy four decimals", Col::Score, {.accuracy = 0.85}, one("0.8500", kPlain)},
      {"no results", Col::Score, {.results = false}, one("", kPlain)},
      {"results without accuracy", Col::Score, {}, one("", kPlain)},
      {"samples", Col::Samples, {.samples = 3}, one("3", kPlain)},
      {"no sample ids", Col::Samples, {}, one("", kPlain)},
  };
  // SCOPED_TRACE adds the case name to any failure inside the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(spans(Ext::fmt(c.col, make_log(c.spec))), spans(c.cell));
  }
}

TEST(LogsColumns, CreatedIsRelativeToNowAndDim) {
  // The current time is taken in whole seconds and turned into milliseconds, so three hours
  // earlier is now_ms minus 10,800,000.
  const auto now_ms = static_cast<std::int64_t>(rfc3339::Timestamp::now().seconds) * 1000;
  const auto cell = Ext::fmt(Col::Created, make_log({.created_ms = now_ms - 3 * 3600 * 1000}));
  ASSERT_EQ(cell.spans().size(), 1u);
  EXPECT_EQ(cell.spans()[0].text, "3 hours ago");
  EXPECT_EQ(cell.spans()[0].style, kDim);
}

// run_type is the text after "type:" in the first tag with that prefix. There is none without such
// a tag, a bare "type" does not match, and "type:" gives an empty type.
TEST(LogsColumns, RunTypeRule) {
  EXPECT_EQ(common::run_type(make_log({})), std::nullopt);
  EXPECT_EQ(common::run_type(make_log({.tags = std::vector<std::string>{"type"}})), std::nullopt);
  EXPECT_EQ(common::run_type(make_log({.tags = std::vector<std::string>{"type:"}})), "");
  EXPECT_EQ(common::run_type(make_log({.tags = std::vector<std::string>{"x", "type:a", "type:b"}})), "a");
}

TEST(LogsColumns, Order) {
  struct Case {
    const char* what;
    Col col;
    LogSpec a, b;
    std::weak_ordering expected;
  };
  using O = std::weak_ordering;
  const std::vector<std::string> eval_tag{"type:eval"}, empty_tag{"type:"};
  // Ids and models compare whole, not as shown, and statuses order started, success, cancelled,
  // error. Missing values sort before present ones, even empty ones. Accuracy compares in
  // thousandths: 0.8504 and 0.8509 both give 850 and tie, while 0.851 gives 851 and sorts after.
  const Case cases[] = {
      {"id whole, bytewise", Col::Id, {.task_id = "abcdX"}, {.task_id = "abcdY"}, O::less},
      {"task bytewise (upper before lower)", Col::Task, {.task = "Zeta"}, {.task = "alpha"}, O::less},
      {"no type before an empty type", Col::Type, {}, {.tags = empty_tag}, O::less},
      {"empty type before a type", Col::Type, {.tags = empty_tag}, {.tags = eval_tag}, O::less},
      {"same type", Col::Type, {.tags = eval_tag}, {.tags = eval_tag}, O::equivalent},
      {"started before success", Col::Status, {.status = EvalStatus::Started}, {.status = EvalStatus::Success}, O::less},
      {"cancelled before error", Col::Status, {.status = EvalStatus::Cancelled}, {.status = EvalStatus::Error}, O::less},
      {"success before cancelled", Col::Status, {.status = EvalStatus::Success}, {.status = EvalStatus::Cancelled}, O::less},
      {"model whole, not the shortened cell", Col::Model, {.model = "b/zzz"}, {.model = "c/aaa"}, O::less},
      {"no dataset name first", Col::Dataset, {.dataset = std::nullopt}, {.dataset = ""}, O::less},
      {"dataset bytewise", Col::Dataset, {.dataset = "b"}, {.dataset = "a"}, O::greater},
      {"no results before any accuracy", Col::Score, {.results = false}, {.accuracy = 0.0}, O::less},
      {"no accuracy before any accuracy", Col::Score, {}, {.accuracy = -5.0}, O::less},
      {"accuracy by thousandths", Col::Score, {.accuracy = 0.8504}, {.accuracy = 0.8509}, O::equivalent},
      {"next thousandth after", Col::Score, {.accuracy = 0.851}, {.accuracy = 0.8509}, O::greater},
      {"no samples before none", Col::Samples, {}, {.samples = 0}, O::less},
      {"samples as numbers", Col::Samples, {.samples = 10}, {.samples = 9}, O::greater},
      {"created earlier first", Col::Created, {.created_ms = 1000}, {.created_ms = 2000}, O::less},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ext::cmp(c.col, make_log(c.a), make_log(c.b)), c.expected);
  }
}

// score_key is the accuracy in thousandths as a 64-bit integer. NaN maps to 0, and huge values
// saturate at the int64 limits. -0.0019 gives -1 because -1.9 is cut toward zero, and a log
// without results has no key.
TEST(LogsColumns, ScoreKeyOfOddAccuracies) {
  EXPECT_EQ(view::score_key(make_log({.accuracy = std::nan("")})), 0);
  EXPECT_EQ(view::score_key(make_log({.accuracy = 1e300})), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(view::score_key(make_log({.accuracy = -1e300})), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(view::score_key(make_log({.accuracy = -0.0019})), -1);  // toward zero
  EXPECT_EQ(view::score_key(make_log({.results = false})), std::nullopt);
}

TEST(LogsColumns, FirstSortDirection) {
  // Score, Samples and Created start sorted descending; the other columns start ascending.
  for (Col c : {Col::Score, Col::Samples, Col::Created}) EXPECT_TRUE(Ext::descending_first(c));
  for (Col c : {Col::Id, Col::Task, Col::Type, Col::Status, Col::Model, Col::Dataset})
    EXPECT_FALSE(Ext::descending_first(c));
}

TEST(LogsFilter, FromTakesAllFiveValues) {
  // Filter::from takes task, run type, status word, model and dataset from the log.
  EXPECT_EQ(Filter::from(make_log({.task = "t", .tags = std::vector<std::string>{"type:eval"},
                                   .status = EvalStatus::Error, .model = "m", .dataset = "d"})),
            (Filter{"t", "eval", "error", "m", "d"}));
  // No run type and no dataset name give present, empty values.
  EXPECT_EQ(Filter::from(make_log({.task = "t", .model = "m", .dataset = std::nullopt})),
            (Filter{"t", "", "success", "m", ""}));
}

// A field set to a value keeps only logs with exactly that value, so "a" does not match "ab". An
// empty type or dataset matches logs that have none as well as those with an empty one.
TEST(LogsFilter, MatchesPresentValuesExactly) {
  const auto plain = make_log({.task = "a", .dataset = std::nullopt});
  const auto typed = make_log({.task = "a", .tags = std::vector<std::string>{"type:eval"}, .dataset = "d"});
  const auto empty_type = make_log({.task = "a", .tags = std::vector<std::string>{"type:"}, .dataset = ""});
  const auto failed = make_log({.task = "ab", .status = EvalStatus::Error});
  struct Case {
    const char* what;
    Filter filter;
    std::vector<bool> keeps;  // plain, typed, empty_type, failed
  };
  const Case cases[] = {
      {"default keeps all", Filter{}, {true, true, true, true}},
      {"task exactly, not a prefix", Filter{.task = "a"}, {true, true, true, false}},
      {"empty type: none or empty", Filter{.type = ""}, {true, false, true, true}},
      {"type", Filter{.type = "eval"}, {false, true, false, false}},
      {"status word", Filter{.status = "error"}, {false, false, false, true}},
      {"empty dataset: none or empty", Filter{.dataset = ""}, {true, false, true, false}},
      {"from a log without type and dataset", Filter::from(plain), {true, false, true, false}},
      {"model", Filter{.model = "other"}, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> got;
    // Each filter is applied to the four logs in the order of the keeps comment.
    for (const auto* log : {&plain, &typed, &empty_type, &failed}) got.push_back(c.filter.filter(*log));
    EXPECT_EQ(got, c.keeps);
  }
}

// merge overwrites only the fields set in the other filter, an explicitly empty model included;
// unset fields keep their old values.
TEST(LogsFilter, MergeTakesThePresentValuesOfTheOther) {
  Filter f{.status = "error"};
  f.merge(Filter{.task = "a"});
  EXPECT_EQ(f, (Filter{.task = "a", .status = "error"}));
  f.merge(Filter{.task = "b", .model = ""});
  EXPECT_EQ(f, (Filter{.task = "b", .status = "error", .model = ""}));
  Filter d;
  d.merge(Filter{.type = "eval"});
  EXPECT_EQ(d, (Filter{.type = "eval"}));
}

TEST(LogsColumns, TableSortsByScoreWithLogsWithoutAccuracyLast) {
  view::LogsTable table;
  table.col(Col::Id, "Id").col(Col::Score, "Score");
  // The logs without accuracy come first, and eq01 and eq02 both have key 850, so their listing
  // order decides between them.
  table.set_items({make_log({.task_id = "none", .results = false}), make_log({.task_id = "lo01", .accuracy = 0.5}),
                   make_log({.task_id = "eq01", .accuracy = 0.8504}), make_log({.task_id = "hi01", .accuracy = 0.9}),
                   make_log({.task_id = "eq02", .accuracy = 0.8509})});
  // Descending puts the higher keys first and the log without results last.
  table.set_sort(components::table::Direction::Descending, Col::Score);
  (void)tuifw::draw_view(table, {30, 10});
  std::vector<std::string> order;
  // order() gives item indices in sorted order, read after the table has been drawn with the new
  // sort.
  for (auto i : *table.order()) order.push_back(table.items()[i].eval.task_id);
  // Equal keys keep their listing order in both directions.
  EXPECT_EQ(order, (std::vector<std::string>{"hi01", "eq01", "eq02", "lo01", "none"}));
  table.set_sort(components::table::Direction::Ascending, Col::Score);
  (void)tuifw::draw_view(table, {30, 10});
  order.clear();
  for (auto i : *table.order()) order.push_back(table.items()[i].eval.task_id);
  // Ascending puts the log without results first, matching the rule that a missing key sorts
  // before any accuracy; eq01 still precedes eq02.
  EXPECT_EQ(order, (std::vector<std::string>{"none", "lo01", "eq01", "eq02", "hi01"}));
}

}  // namespace
}  // namespace vesk::review::screens::logs
