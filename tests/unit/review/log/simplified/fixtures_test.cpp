// The sample page over every sample of every shared fixture log, at three screen sizes: it
// builds, draws with every section open, scrolled to the top and to the bottom, and never
// draws outside its area.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "inspect/log/access.hpp"
#include "py/py_fixture.hpp"
#include "review/components/toggle.hpp"
#include "review/screens/log/simplified/view.hpp"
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

TEST_F(FixtureLogs, EverySampleBuildsAndDrawsInsideItsArea) {
  const char* fixtures = std::getenv("VESK_FIXTURES");
  if (!fixtures) GTEST_SKIP() << "VESK_FIXTURES is not set";
  std::vector<std::unique_ptr<Framed>> pages;
  for (Vec2 s : {Vec2{80, 24}, Vec2{120, 40}, Vec2{200, 60}}) pages.push_back(std::make_unique<Framed>(s));
  std::size_t logs = 0, samples = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".json" && ext != ".eval")) continue;
    auto log = inspect::log::read_log(entry.path().string());
    if (!log.ok()) continue;  // not a log of this framework version: reading has its own tests
    ++logs;
    const std::size_t n = log->samples ? log->samples->size() : 0;
    for (std::size_t i = 0; i < std::max<std::size_t>(n, 1); ++i) {
      std::optional<std::size_t> index;
      if (n) index = i;
      samples += n ? 1 : 0;
      for (auto& page : pages) {
        auto& p = *page;
        SCOPED_TRACE(entry.path().string() + " sample " + std::to_string(i) + " at " + std::to_string(p.size.x));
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
  EXPECT_GE(logs, 5u);
  EXPECT_GE(samples, 5u);
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified::view
