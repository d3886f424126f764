/*
 * Tests of the dev screen, a scroll view over a resized PageLayout of 100 expanded toggle
 * sections, each holding a padded PageLayout of 100 more sections with filler text. One frame logs
 * its outer required_size, wrap_layout and draw steps once each at Info level, and logs nothing
 * when the level is Warn. The screen's keys are tested inside an AppView: "?" shows the help, the
 * backquote opens the debug console and "Q" stops the root.
 */
#include "review/screens/dev.hpp"

#include <gtest/gtest.h>

#include "logger/logger.hpp"
#include "review/app.hpp"
#include "review/components/toggle.hpp"
#include "review/theme.hpp"
#include "tui/probe.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/log_buffer.hpp"

namespace vesk::review::screens::dev {
namespace {

using components::toggle::ToggleViewBase;
using tui::views::page_layout::PageLayout;
using tuifw::Harness;

// Unwraps the scroll view's inner view as a ResizedView around a PageLayout; a reference
// dynamic_cast throws on any other layout, failing the test.
PageLayout& outer(DevScreen& d) {
  auto& resized = dynamic_cast<tuifw::ResizedView&>(d.scroll_view().get_inner());
  return dynamic_cast<PageLayout&>(resized.get());
}

TEST(DevScreen, HundredByHundredExpandedSections) {
  // Equal first and last positions of the line break mean the filler text has no more than one.
  EXPECT_EQ(filler_text().find('\n'), filler_text().rfind('\n'));  // two lines
  EXPECT_TRUE(filler_text().starts_with("Mauris congue orci sed quam pulvinar, ut luctus sapien venenatis."));
  EXPECT_TRUE(filler_text().ends_with("Quisque aliquam molestie placerat."));

  auto dev = std::make_unique<DevScreen>();
  auto& sections = outer(*dev);
  ASSERT_EQ(sections.len(), 100u);
  // Index 6 is the seventh section, titled "Child 7 of 100"; its body is a padded PageLayout whose
  // hundredth section is expanded too.
  auto& seventh = dynamic_cast<ToggleViewBase&>(*sections.get_child(6));
  EXPECT_EQ(seventh.title().source(), "Child 7 of 100");
  EXPECT_TRUE(seventh.is_expanded());
  auto& inner = dynamic_cast<PageLayout&>(dynamic_cast<tuifw::PaddedView&>(seventh.body_view()).get());
  ASSERT_EQ(inner.len(), 100u);
  EXPECT_TRUE(dynamic_cast<ToggleViewBase&>(*inner.get_child(99)).is_expanded());

  // The first screenful: the outer header, the inner one three columns in, the text cut.
  Harness h({80, 6});
  h.root().add_fullscreen_layer(std::move(dev));
  h.render();
  EXPECT_EQ(h.row(0).find("▼ Child 1 of 100"), 1u);
  EXPECT_EQ(h.row(1).find("▼ Child 1 of 100"), 4u);
  EXPECT_EQ(h.row(2), "      " + std::string(filler_text().substr(0, 71)));
  EXPECT_EQ(h.row(3).substr(0, 26), "      Suspendisse potenti.");
}

// Counts of records by the outer step they time; records at other levels or with other messages go
// to other.
struct TimingRecords {
  std::size_t required = 0, layout = 0, draw = 0, other = 0;
};

// Reads the global buffer's records through with_records and sorts each by level and message
// prefix.
TimingRecords timing_records() {
  return tuifw::LogBuffer::global().with_records([](const auto& records) {
    TimingRecords t;
    for (const auto& r : records) {
      if (r.level != tuifw::LogLevel::Info) ++t.other;
      else if (r.message.starts_with("Outer required_size: ")) ++t.required;
      else if (r.message.starts_with("Outer wrap_layout: ")) ++t.layout;
      else if (r.message.starts_with("Outer draw: ")) ++t.draw;
      else ++t.other;
    }
    return t;
  });
}

// One frame of the screen as the running program draws it: the bottom layer of the root.
TEST(DevScreen, TimesEachStepAtInformationLevelOnly) {
  (void)logger::init(false);
  logger::use_tui();
  const auto before = logger::set_max_level(logger::LevelFilter::Info);
  Harness h({80, 24});
  h.root().add_fullscreen_layer(std::make_unique<DevScreen>());
  // The buffer is cleared after the screen is added and before the render, so only one frame's
  // records are counted.
  tuifw::LogBuffer::global().clear();
  h.render();
  const auto t = timing_records();
  EXPECT_EQ(t.required, 1u);
  EXPECT_EQ(t.layout, 1u);
  EXPECT_EQ(t.draw, 1u);
  EXPECT_EQ(t.other, 0u);

  // At Warn the timing records are filtered out, so the buffer stays empty; the previous level and
  // the default logger are restored afterwards.
  logger::set_max_level(logger::LevelFilter::Warn);
  tuifw::LogBuffer::global().clear();
  h.render();
  EXPECT_EQ(tuifw::LogBuffer::global().size(), 0u);
  logger::set_max_level(before);
  logger::use_default();
}

// The Dev screen is fourth in the list and starts as the only screen in the history.
TEST(DevScreen, Keys) {
  Harness h({60, 20});
  std::vector<tuifw::BoxedView> screens;
  for (int i = 0; i < 3; ++i) screens.push_back(std::make_unique<test::Probe>());
  screens.push_back(std::make_unique<DevScreen>());
  auto app = std::make_unique<app::view::AppView>(std::move(screens), app::AppScreen::Dev);
  auto* view = app.get();
  h.root().set_theme(theme::theme());
  h.root().add_fullscreen_layer(std::move(app));
  h.render();

  h.chars("?");
  EXPECT_TRUE(h.find("Help - Dev"));
  EXPECT_TRUE(h.find("~  Debug console"));
  EXPECT_TRUE(h.find("q  Exit"));
  h.chars("q");
  EXPECT_EQ(h.root().layer_count(), 1u);

  // "~" leaves the history unchanged; "`" pushes Console, and after pop_screen "Q" stops the root.
  h.chars("~");  // listed in the help, yet only the backquote opens the console
  EXPECT_EQ(view->history(), std::vector<app::AppScreen>{app::AppScreen::Dev});
  h.chars("`");
  EXPECT_EQ(view->history(), (std::vector<app::AppScreen>{app::AppScreen::Dev, app::AppScreen::Console}));
  view->pop_screen();
  h.chars("Q");
  EXPECT_FALSE(h.root().is_running());
}

}  // namespace
}  // namespace vesk::review::screens::dev
