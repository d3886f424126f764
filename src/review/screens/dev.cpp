/*
 * Builds a large nested tree of expanded sections once, off the interface thread when it can, and
 * times each pass through it. The constructor starts build on a thread through std::async, and
 * builds in place when no thread can be started. scroll hands out the finished scroll view,
 * waiting on the future the first time. Every size request, layout and draw goes through timed,
 * which logs the elapsed milliseconds. The keys for help, quitting and the console are taken
 * first, and all other events go to the scroll view.
 */
#include "review/screens/dev.hpp"

#include <chrono>
#include <string>
#include <system_error>

#include "logger/log.hpp"
#include "review/app.hpp"
#include "review/components/toggle.hpp"
#include "review/dialogs/help.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::dev {

constexpr std::string_view log_target = "vesk::review::screens::dev";

using tui::views::page_layout::PageLayout;
using tuifw::EventResult;
using tuifw::Vec2;

namespace {

// Both levels use this count, so one build makes 100 outer sections and 100 × 100 = 10,000 inner
// ones.
constexpr std::size_t kSections = 100;

constexpr std::string_view kFiller =
    "Mauris congue orci sed quam pulvinar, ut luctus sapien venenatis. Integer feugiat nisl at massa "
    "posuere, vitae tincidunt lorem fermentum. Donec vel ligula non arcu interdum volutpat sed in erat. "
    "Curabitur ac metus quis neque tempus consequat. Vivamus eget tortor a justo commodo pharetra vitae id "
    "urna. Sed sit amet lacus eu nibh dignissim facilisis. Nam dapibus orci ut ante mattis, sit amet varius "
    "purus sollicitudin. Phasellus ut dolor et mi viverra blandit non non enim. Etiam rhoncus magna eu diam "
    "convallis, a placerat justo hendrerit. Praesent vulputate augue sed felis cursus, quis luctus mi "
    "semper. Cras ornare ipsum sit amet turpis efficitur, vel sagittis nulla suscipit.\n"
    "Suspendisse potenti. Nullam sodales, nisl vitae fermentum aliquet, arcu sem rhoncus justo, id accumsan "
    "lacus nibh sit amet velit. Morbi porta eros in ipsum elementum, nec pretium tellus ultricies. Fusce "
    "eleifend turpis at neque pellentesque, non faucibus quam interdum. Duis vehicula leo vitae mauris "
    "gravida, sed euismod sem aliquam. In hac habitasse platea dictumst. Vestibulum ante ipsum primis in "
    "faucibus orci luctus et ultrices posuere cubilia curae; Pellentesque at tellus nec enim iaculis dictum. "
    "Maecenas id nulla vel risus tincidunt convallis sit amet vel ligula. Ut malesuada libero non metus "
    "lacinia, at efficitur ante maximus. Aenean sollicitudin sapien nec porttitor tempor. Proin a est quis "
    "lorem luctus iaculis. Donec consequat odio et magna bibendum, sed aliquet nisi ultricies. Nunc finibus "
    "mi sed leo tempus. Quisque aliquam molestie placerat.";

// For n = 7 this gives "Child 7 of 100".
std::string title(std::size_t n) { return "Child " + std::to_string(n) + " of " + std::to_string(kSections); }

// An expanded section titled "Child n of 100" over `body`, indented by three columns.
template <class V>
tuifw::BoxedView section(std::size_t n, std::unique_ptr<V> body, std::size_t right_margin) {
  // The body is padded three columns on the left and right_margin on the right; inner sections
  // pass 1 and outer ones pass 0.
  auto toggle = components::toggle::make_toggle(title(n), tuifw::PaddedView::lrtb(3, right_margin, 0, 0, std::move(body)));
  toggle->expanded(true);
  return toggle;
}

// Runs `step` and logs how long it took, in whole milliseconds, after `what`.
template <class F>
auto timed(std::string_view what, F&& step) {
  const auto start = std::chrono::steady_clock::now();
  // The time is logged from a destructor, so it runs after step returns, whatever step returns
  // (void included), and also when step throws.
  struct Log {
    std::string_view what;
    std::chrono::steady_clock::time_point start;
    ~Log() {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      // The message is `what` followed by the count, for example "Outer draw: 12".
      LOG_INFO("{}{}", what, ms.count());
    }
  } log{what, start};
  return step();
}

}  // namespace

std::string_view filler_text() { return kFiller; }

namespace {

std::unique_ptr<tui::views::scroll_view::ScrollView> build() {
  auto outer = std::make_unique<PageLayout>();
  for (std::size_t a = 1; a <= kSections; ++a) {
    auto inner = std::make_unique<PageLayout>();
    for (std::size_t i = 1; i <= kSections; ++i)
      inner->add_child(section(i, std::make_unique<tui::views::plain_text::PlainTextView>(kFiller, false), 1));
    outer->add_child(section(a, std::move(inner), 0));
  }
  // The page is stretched to full width and wrapped in one scroll view, which is the only view the
  // screen keeps.
  return std::make_unique<tui::views::scroll_view::ScrollView>(tuifw::ResizedView::full_width(std::move(outer)));
}

}  // namespace

DevScreen::DevScreen() {
  try {
    // std::async throws std::system_error when it cannot start a thread.
    building_ = std::async(std::launch::async, build);
  } catch (const std::system_error&) {
    scroll_ = build();  // no thread to spare: build it here
  }
}

tui::views::scroll_view::ScrollView& DevScreen::scroll() const {
  // A future's get may be called only once. After that call scroll_ is set, so later calls never
  // reach get again, and a build done in place has scroll_ set from the start.
  if (!scroll_) scroll_ = building_.get();
  return *scroll_;
}

Vec2 DevScreen::required_size(Vec2 constraint) {
  auto& s = scroll();
  return timed("Outer required_size: ", [&] { return s.required_size(constraint); });
}

void DevScreen::layout(Vec2 size) {
  auto& s = scroll();
  timed("Outer wrap_layout: ", [&] { s.layout(size); });
}

void DevScreen::draw(const tuifw::Printer& printer) const {
  const auto& s = scroll();
  timed("Outer draw: ", [&] { s.draw(printer); });
}

EventResult DevScreen::on_event(const tuifw::Event& event) {
  if (event.is_char(U'?')) return EventResult::consumed(&DevScreen::on_help);
  if (event.is_char(U'q') || event.is_char(U'Q')) return EventResult::consumed(app::quit());
  if (event.is_char(U'`')) return EventResult::consumed(app::open_console());
  // Any other event goes to the scroll view, and the first such call waits for the build.
  return scroll().on_event(event);
}

void DevScreen::on_help(tuifw::Root& root) {
  using dialogs::help::HelpRow;
  using dialogs::help::HelpSection;
  dialogs::help::show(root, "Help - Dev",
                      {HelpSection{std::nullopt, {HelpRow{"~", "Debug console"}, HelpRow{"q", "Exit"}}}});
}

}  // namespace vesk::review::screens::dev
