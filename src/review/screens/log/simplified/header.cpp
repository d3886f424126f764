#include "review/screens/log/simplified/header.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "inspect/log/queries.hpp"
#include "review/components/value.hpp"
#include "review/screens/common.hpp"
#include "review/screens/log/simplified/scores.hpp"
#include "review/theme.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"
#include "util/util.hpp"

namespace vesk::review::screens::log::simplified::header {

using components::value::ValueView;
using tuifw::LinearLayout;
using tuifw::named;
using tuifw::PaddedView;
using tuifw::ResizedView;
using tuifw::SizeConstraint;
using tuifw::StyledString;
using tuifw::TextView;

namespace {

std::unique_ptr<tuifw::NamedView<TextView>> text(std::string name) {
  return named(std::move(name), std::make_unique<TextView>());
}

// A text on one row that keeps its whole width in a row of the header, so that the part
// that takes all the width (description, sample id) gets what the others leave.
std::unique_ptr<tuifw::NamedView<TextView>> unwrapped(std::string name) {
  auto view = std::make_unique<TextView>();
  view->no_wrap();
  return named(std::move(name), std::move(view));
}

// Asks for its view's width as if there were room for it, so that a row does not shrink it.
class NaturalWidth : public tuifw::Wrapper<tuifw::View> {
 public:
  using Wrapper::Wrapper;
  tuifw::Vec2 required_size(tuifw::Vec2 constraint) override {
    return get().required_size({std::numeric_limits<std::size_t>::max() / 2, constraint.y});
  }
};

std::unique_ptr<NaturalWidth> natural(tuifw::BoxedView view) { return std::make_unique<NaturalWidth>(std::move(view)); }

void set_text(tuifw::View& root, std::string_view name, StyledString content) {
  tuifw::call_on_name<TextView>(root, name, [&](TextView& v) { v.set_content(std::move(content)); });
}

void set_value(tuifw::View& root, std::string_view name, const std::string& value) {
  tuifw::call_on_name<ValueView>(root, name, [&](ValueView& v) { v.set_value(value); });
}

std::string two_decimals(std::optional<double> value) { return value ? fmt::format("{:.2f}", *value) : ""; }

// The first row of the log header: the task at the left, in the width that model, status and
// age leave it, and those three at the right end, a blank before the model and two before the
// status and the age. When they would leave the task fewer than its first kTaskKept columns,
// the three move below the task, still at the right end, and there the model wraps when the
// row is too narrow for all three.
class TitleRow : public tuifw::View {
 public:
  TitleRow() : parts_{text("task"), text("model"), unwrapped("status"), unwrapped("created")} {}

  void draw(const tuifw::Printer& printer) const override {
    for (std::size_t i = 0; i < parts_.size(); ++i)
      parts_[i]->draw(printer.offset(laid_.places[i].at).cropped(laid_.places[i].size));
  }
  void layout(tuifw::Vec2 size) override {
    laid_ = arrange(size.x);
    for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i]->layout(laid_.places[i].size);
  }
  bool needs_relayout() const override {
    for (const auto& p : parts_)
      if (p->needs_relayout()) return true;
    return false;
  }
  tuifw::Vec2 required_size(tuifw::Vec2 constraint) override { return {constraint.x, arrange(constraint.x).rows}; }
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override {
    for (auto& p : parts_) p->call_on_any(name, cb);
  }

 private:
  static constexpr std::size_t kTaskKept = 15;  // "Task " and the name's first ten columns
  enum Part { kTask, kModel, kStatus, kCreated };
  struct Place {
    tuifw::Vec2 at;
    tuifw::Vec2 size;
  };
  struct Arrangement {
    std::array<Place, 4> places;
    std::size_t rows = 0;
  };

  tuifw::Vec2 asked(Part p, std::size_t width) { return parts_[p]->required_size({width, 1}); }

  Arrangement arrange(std::size_t w) {
    Arrangement a;
    const std::size_t status = asked(kStatus, w).x, created = asked(kCreated, w).x;
    const std::size_t fixed = 2 + status + 2 + created;  // what stands right of the model
    const std::size_t model = asked(kModel, w).x;
    const std::size_t kept = std::min(asked(kTask, w).x, kTaskKept);
    std::size_t model_width = model, top = 0;
    if (kept + 1 + model + fixed <= w) {
      const std::size_t task_width = w - 1 - model - fixed;
      a.places[kTask] = {{0, 0}, {task_width, asked(kTask, task_width).y}};
    } else {
      a.places[kTask] = {{0, 0}, {w, asked(kTask, w).y}};
      top = a.places[kTask].size.y;
      model_width = std::min(model, w > fixed + 1 ? w - fixed : 1);
    }
    std::size_t x = w > model_width + fixed ? w - model_width - fixed : 0;
    a.places[kModel] = {{x, top}, {model_width, asked(kModel, model_width).y}};
    x += model_width + 2;
    a.places[kStatus] = {{x, top}, {status, 1}};
    x += status + 2;
    a.places[kCreated] = {{x, top}, {created, 1}};
    a.rows = std::max(a.places[kTask].size.y, top + std::max<std::size_t>(a.places[kModel].size.y, 1));
    return a;
  }

  std::array<tuifw::BoxedView, 4> parts_;
  Arrangement laid_;
};

std::unique_ptr<LinearLayout> log_rows() {
  auto first = std::make_unique<TitleRow>();

  auto description = std::make_unique<TextView>();
  description->style(theme::label());
  auto second = LinearLayout::horizontal();
  second->add_child(ResizedView::full_width(std::make_unique<ResizedView>(
      SizeConstraint::free(), SizeConstraint::at_most(2), named("description", std::move(description)))));
  second->add_child(natural(named("acc", std::make_unique<ValueView>("Acc"))));
  second->add_child(PaddedView::lrtb(1, 0, 0, 0, natural(named("stderr", std::make_unique<ValueView>("Stderr")))));

  auto rows = LinearLayout::vertical();
  rows->add_child(std::move(first));
  rows->add_child(PaddedView::lrtb(0, 0, 1, 0, std::move(second)));
  return rows;
}

std::unique_ptr<LinearLayout> sample_row() {
  auto id = LinearLayout::horizontal();
  id->add_child(std::make_unique<TextView>(StyledString::styled("Sample ", theme::label())));
  id->add_child(text("sample"));
  auto row = LinearLayout::horizontal();
  row->add_child(ResizedView::full_width(std::move(id)));
  row->add_child(PaddedView::lrtb(0, 1, 0, 0, unwrapped("score")));
  return row;
}

}  // namespace

LogHeader::LogHeader() : Wrapper(log_rows()) {}

void LogHeader::set_log(const inspect::log::EvalLog& log, rfc3339::Timestamp now) {
  const auto& spec = log.eval;
  StyledString task = StyledString::styled("Task ", theme::label());
  task.append(spec.task, theme::task_name());
  set_text(*this, "task", std::move(task));
  set_text(*this, "model", StyledString(spec.model));
  set_text(*this, "status", common::StyledEvalLog::styled_status(log));
  set_text(*this, "created", StyledString::styled(spec.created.to_human_since(now), theme::label()));

  const std::string description = inspect::log::task_description(spec).value_or("");
  auto [line, more] = util::first_line(description);
  set_text(*this, "description", StyledString(std::string(line) + (more ? "..." : "")));

  const auto* results = log.results ? &*log.results : nullptr;
  set_value(*this, "acc", two_decimals(results ? inspect::log::first_accuracy(*results) : std::nullopt));
  set_value(*this, "stderr", two_decimals(results ? inspect::log::first_stderr(*results) : std::nullopt));
}

void LogHeader::clear() {
  for (const char* name : {"task", "model", "status", "created", "description"}) set_text(*this, name, {});
  set_value(*this, "acc", "");
  set_value(*this, "stderr", "");
}

SampleHeader::SampleHeader() : Wrapper(sample_row()) {}

void SampleHeader::set_sample(const inspect::log::EvalSample& sample) {
  set_text(*this, "sample", StyledString::styled(inspect::log::text(sample.id), theme::sample_id()));
  StyledString score;
  if (auto d = inspect::log::default_score(sample))
    score = scores::verdict(inspect::scorer::text(d->second->value), tuifw::Style::none());
  set_text(*this, "score", std::move(score));
}

}  // namespace vesk::review::screens::log::simplified::header
