/*
 * Assembles the simplified log page as four stacked rows: banner, log header, sample header
 * container and body, and refills them from a log and a sample index. The constructor keeps a
 * pointer to the body, found by its row index, and gives it the focus. set_log_sample and clear
 * then reach the headers by name, and the banner and body by index. The row order built in
 * page_rows must match kBanner and kBody.
 */
#include "review/screens/log/simplified/view.hpp"

#include <string>

#include "review/components/banner.hpp"
#include "review/screens/log/simplified/header.hpp"

namespace vesk::review::screens::log::simplified::view {

using components::banner::Banner;
using header::LogHeader;
using header::SampleHeader;
using tuifw::LinearLayout;
using tuifw::named;
using tuifw::PaddedView;
using tuifw::ResizedView;
using tuifw::StyledString;

namespace {

// Where the banner and the body sit among the rows.
constexpr std::size_t kBanner = 0;
// The body is the fourth row, after the banner, the log header and the sample header container.
constexpr std::size_t kBody = 3;

std::unique_ptr<LinearLayout> page_rows() {
  auto rows = LinearLayout::vertical();
  // Hidden while it has no text: a log that ended successfully shows no band at all.
  rows->add_child(ResizedView::full_width(std::make_unique<tuifw::HideableView>(std::make_unique<Banner>(), false)));
  rows->add_child(PaddedView::lrtb(1, 1, 1, 0, ResizedView::full_width(named("log_header", std::make_unique<LogHeader>()))));
  // The sample header is wrapped with its padding inside a named hideable view, so header and
  // padding hide together when no sample is active.
  auto sample_header = PaddedView::lrtb(1, 1, 1, 1, ResizedView::full_width(named("sample_header", std::make_unique<SampleHeader>())));
  rows->add_child(named("sample_header_container", std::make_unique<tuifw::HideableView>(std::move(sample_header))));
  rows->add_child(ResizedView::full_screen(std::make_unique<body::Body>()));
  return rows;
}

StyledString banner_text(const inspect::log::EvalLog& log) {
  // Success gives an empty text, which set_log_sample takes as the sign to hide the banner.
  if (log.status == inspect::log::EvalStatus::Success) return {};
  StyledString text("Log status is ");
  text.append(std::string(inspect::log::text(log.status)), tuifw::Effect::Italic);
  text.append(". Results may not be valid.");
  return text;
}

}  // namespace

SampleView::SampleView()
    : Wrapper(ResizedView::full_width(page_rows())) {
  // This cast chain relies on row kBody being a ResizedView around the Body, as page_rows builds
  // it. The layout owns the body, so the pointer stays valid as long as the layout does.
  body_ = &static_cast<body::Body&>(static_cast<ResizedView*>(rows().get_child(kBody))->get());
  (void)rows().set_focus_index(kBody);
}

LinearLayout& SampleView::rows() { return static_cast<LinearLayout&>(get().get()); }

void SampleView::set_log_sample(const inspect::log::EvalLog& log, std::optional<std::size_t> sample,
                                bool reset_focus) {
  auto& rows = this->rows();
  // The banner row is a ResizedView around a HideableView around the Banner, so it is unwrapped
  // twice.
  auto& band = static_cast<tuifw::HideableView&>(static_cast<ResizedView*>(rows.get_child(kBanner))->get());
  auto text = banner_text(log);
  band.set_visible(!text.empty());
  static_cast<Banner&>(band.get()).set_text(std::move(text));
  tuifw::call_on_name<LogHeader>(rows, "log_header", [&](LogHeader& h) { h.set_log(log); });
  const inspect::log::EvalSample* active = nullptr;
  // An index at or past the sample count, or a log without samples, leaves no active sample. For
  // example, index 3 of three samples hides the sample header.
  if (log.samples && sample && *sample < log.samples->size()) active = &(*log.samples)[*sample];
  // Without an active sample, the header keeps its earlier text but is hidden just below.
  if (active) tuifw::call_on_name<SampleHeader>(rows, "sample_header", [&](SampleHeader& h) { h.set_sample(*active); });
  tuifw::call_on_name<tuifw::HideableView>(rows, "sample_header_container",
                                           [&](tuifw::HideableView& v) { v.set_visible(active != nullptr); });
  // The body receives the raw index, even one out of range, together with the log.
  body_->set_sample(log, sample, reset_focus);
}

void SampleView::clear() {
  // Only the log header and the body are emptied here. The banner and the sample header keep their
  // state.
  tuifw::call_on_name<LogHeader>(rows(), "log_header", [](LogHeader& h) { h.clear(); });
  body_->clear();
}

}  // namespace vesk::review::screens::log::simplified::view
