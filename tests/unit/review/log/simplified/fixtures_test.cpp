// The sample page over every sample of every real log and of the project's own logs, at three
// screen sizes: it
// builds, draws with every section open, scrolled to the top and to the bottom, and never
// draws outside its area.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "inspect/log/access.hpp"
#include "own_logs.hpp"
#include "py/py_fixture.hpp"
#include "review/components/toggle.hpp"
#include "review/screens/log/simplified/view.hpp"
#include "test_support.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::screens::log::simplified::view {
namespace {

using tuifw::SizeConstraint;
using tuifw::Vec2;
using Toggle = components::toggle::ToggleViewBase;

// A page of `size` drawn one cell in from every side of the screen, so that a cell drawn
// outside the page shows on the screen's edge.
struct Framed {
  Vec2 size;
  tuifw::Harness h;
  SampleView* view;
  explicit Framed(Vec2 s) : size(s), h(s + Vec2{2, 2}) {
    auto v = std::make_unique<SampleView>();
    view = v.get();
    h.root().add_fullscreen_layer(tuifw::PaddedView::lrtb(
        1, 1, 1, 1, std::make_unique<tuifw::ResizedView>(SizeConstraint::fixed(s.x), SizeConstraint::fixed(s.y), std::move(v))));
  }
  bool edges_blank() const {
    for (std::size_t x = 0; x < size.x + 2; ++x)
      if (!blank({x, 0}) || !blank({x, size.y + 1})) return false;
    for (std::size_t y = 0; y < size.y + 2; ++y)
      if (!blank({0, y}) || !blank({size.x + 1, y})) return false;
    return true;
  }
  bool blank(Vec2 p) const {
    const auto& t = h.grid().at(p).text;
    return t.empty() || t == " ";
  }
};

// Opens every section of the body, and every message of the transcript.
void expand_all(SampleView& view) {
  auto& page = view.body().page();
  for (std::size_t i = 0; i < page.len(); ++i) {
    auto* padded = dynamic_cast<tuifw::PaddedView*>(page.get_child(i));
    auto* section = padded ? dynamic_cast<Toggle*>(&padded->get()) : nullptr;
    if (!section) continue;
    section->set_expanded(true);
    auto* inner = dynamic_cast<tuifw::PaddedView*>(&section->body_view());
    auto* messages = inner ? dynamic_cast<tui::views::page_layout::PageLayout*>(&inner->get()) : nullptr;
    if (section->title().source() != "Transcript" || !messages) continue;
    for (std::size_t j = 0; j < messages->len(); ++j)
      if (auto* message = dynamic_cast<Toggle*>(messages->get_child(j))) message->set_expanded(true);
  }
}

using FixtureLogs = py::testing::PyTest;

// The logs of `paths` that read, and their samples: each sample's page (the log's alone, when it
// has none) at three sizes, drawn as it opens, with every section open and scrolled to the
// bottom, stays inside its area. Lock held.
std::pair<std::size_t, std::size_t> every_sample_builds_and_draws(const std::vector<std::string>& paths) {
  std::vector<std::unique_ptr<Framed>> pages;
  for (Vec2 s : {Vec2{80, 24}, Vec2{120, 40}, Vec2{200, 60}}) pages.push_back(std::make_unique<Framed>(s));
  std::size_t logs = 0, samples = 0;
  for (const auto& path : paths) {
    auto log = inspect::log::read_log(path);
    if (!log.ok()) continue;  // not a log of this framework version: reading has its own tests
    ++logs;
    const std::size_t n = log->samples ? log->samples->size() : 0;
    for (std::size_t i = 0; i < std::max<std::size_t>(n, 1); ++i) {
      std::optional<std::size_t> index;
      if (n) index = i;
      samples += n ? 1 : 0;
      for (auto& page : pages) {
        auto& p = *page;
        SCOPED_TRACE(path + " sample " + std::to_string(i) + " at " + std::to_string(p.size.x));
        p.view->set_log_sample(*log, index, i == 0);
        p.h.render();
        EXPECT_TRUE(p.edges_blank()) << p.h.screen();
        if (n && p.size.x == 200) {
          EXPECT_NE(p.h.screen().find("Sample " + inspect::log::text((*log->samples)[i].id)), std::string::npos);
        }
        expand_all(*p.view);
        p.h.render();
        EXPECT_TRUE(p.edges_blank()) << p.h.screen();
        p.view->body().get().core().scroll_to_bottom();
        p.h.render();
        EXPECT_TRUE(p.edges_blank()) << p.h.screen();
      }
    }
  }
  return {logs, samples};
}

TEST_F(FixtureLogs, EveryRealSampleBuildsAndDrawsInsideItsArea) {
  const std::filesystem::path dir = test_support::real_logs();
  if (dir.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  const auto [logs, samples] = every_sample_builds_and_draws(test_support::log_files(dir));
  EXPECT_GE(logs, 5u);
  EXPECT_GE(samples, 5u);
}

TEST_F(FixtureLogs, EveryOwnSampleBuildsAndDrawsInsideItsArea) {
  test_support::TempDir dir("vesk-own-logs");
  auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << py::testing::chain(own.error());
  EXPECT_EQ(every_sample_builds_and_draws(*own), std::make_pair(std::size_t{3}, std::size_t{5}));
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified::view
