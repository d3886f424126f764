// The small components: footer, panel, header, banner and value view.
#include <gtest/gtest.h>

#include "review/components/banner.hpp"
#include "review/components/footer.hpp"
#include "review/components/header.hpp"
#include "review/components/panel.hpp"
#include "review/components/value.hpp"
#include "review/theme.hpp"
#include "tui/probe.hpp"
#include "tuifw/fatal.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::components {
namespace {

using test::Probe;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::Event;
using tuifw::Grid;
using tuifw::MouseKind;
using tuifw::Vec2;

std::string repeat(const char* s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// ---- footer ------------------------------------------------------------------

TEST(Footer, HelpKeysRender) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
  };
  const Case cases[] = {
      {{"?:help", "q:close"}, "? help q close"},
      {{"a:b:c"}, "a b:c"},
      {{"?:help", "|", "q:quit"}, "? help | q quit"},
      {{}, ""},
      {{"Enter:"}, "Enter "},
  };
  for (const auto& c : cases) {
    footer::Footer f;
    f.set_help_keys(c.keys);
    EXPECT_EQ(f.rendered_help_keys().source(), c.text);
  }
  EXPECT_EQ(footer::HelpKey::from("a:b:c"), (footer::HelpKey{footer::HelpKey::Key{"a", "b:c"}}));

  footer::Footer f;
  f.help_keys({"?:help", "|", "q:quit"});
  const auto& spans = f.rendered_help_keys().spans();
  ASSERT_EQ(spans.size(), 9u);  // five parts and four blanks
  EXPECT_EQ(spans[0].style.color.front, tuifw::ColorType::of(tuifw::PaletteColor::Highlight));
  EXPECT_EQ(spans[2].style, tuifw::Style(Effect::Dim));
  EXPECT_EQ(spans[4].style.color.front, tuifw::ColorType::of(Color::light(BaseColor::Black)));
  EXPECT_EQ(spans[1].style, tuifw::Style::none());
  EXPECT_THROW(footer::HelpKey::from("nocolon"), tuifw::FatalError);
}

TEST(Footer, StatusTextAndHelpKeysShareTheRow) {
  footer::Footer f("");
  f.help_keys({"?:help", "q:quit", "|"});  // "? help q quit |": 15 wide
  struct Case {
    std::size_t width;
    std::string text;
    std::string row;
  };
  const Case cases[] = {
      // k = 30 - 19 = 11: the two blanks at 12 and 13, the help keys from 14 to 28, 29 blank.
      {30, "Loaded", " Loaded       ? help q quit | "},
      {30, "A status text 20 wid", " A status t…  ? help q quit | "},
      // Narrower than the help keys plus 4: k = 0.
      {10, "Status", "…  ? help "},
      {10, "", "   ? help "},
  };
  for (const auto& c : cases) {
    f.set_text(c.text);
    Grid g = tuifw::draw_view(f, {c.width, 1}, true, theme::theme());
    EXPECT_EQ(g.row_text(0), c.row) << c.width << " " << c.text;
    EXPECT_EQ(g.at({0, 0}).style.back, Color::dark(BaseColor::Black));
    EXPECT_EQ(g.at({0, 0}).style.front, Color::dark(BaseColor::White));
  }
  f.set_text("A status text 20 wid");
  Grid g = tuifw::draw_view(f, {30, 1}, true, theme::theme());
  EXPECT_TRUE(g.at({11, 0}).style.effects.has(Effect::Dim));
  EXPECT_EQ(g.at({14, 0}).style.front, Color::light(BaseColor::Blue));  // "?" in Highlight
  EXPECT_EQ(f.required_size({80, 24}), (Vec2{1, 1}));
  EXPECT_FALSE(f.on_event(Event::character('q')).is_consumed());
  EXPECT_FALSE(f.take_focus(tuifw::Direction::None).has_value());
}

TEST(Footer, LongStatusTextNeverReachesTheRightEdge) {
  footer::Footer f(std::string(60, 'x'));
  f.help_keys({"q:quit"});
  Grid g = tuifw::draw_view(f, {20, 1});
  EXPECT_EQ(g.row_text(0), " xxxxxxxxx…  q quit ");
}

// ---- panel -------------------------------------------------------------------

TEST(Panel, SizesAndBorder) {
  Probe* inner;
  panel::Panel<Probe> p(test::probe(inner, {10, 3}));
  EXPECT_EQ(p.required_size({40, 20}), (Vec2{10 + 2 * panel::kMargin, 5}));
  EXPECT_EQ(inner->constraints.back(), (Vec2{40 - 2 * panel::kMargin, 20}));
  inner->label = "in";
  Grid g = tuifw::draw_view(p, {40, 20});
  EXPECT_EQ(inner->laid_out, (Vec2{40 - 2 * panel::kMargin, 18}));
  EXPECT_EQ(g.row_text(0), "╭" + repeat("─", 38) + "╮");
  EXPECT_EQ(g.row_text(1), "│ in" + std::string(35, ' ') + "│");
  EXPECT_EQ(g.row_text(4), "╰" + repeat("─", 38) + "╯");
  EXPECT_EQ(g.row_text(5), std::string(40, ' '));  // the border follows the inner height
  // Narrow panels: no lines, the inner view asked with width 0.
  for (std::size_t w : {0u, 1u, 2u}) {
    EXPECT_EQ(p.required_size({w, 20}).y, 5u);
    EXPECT_EQ(inner->constraints.back().x, 0u);
    Grid n = tuifw::draw_view(p, {w, 6});
    if (w == 2) {
      EXPECT_EQ(n.row_text(0), "╭╮");
    }
  }
}

TEST(Panel, BorderStyleFollowsTheFocus) {
  const tuifw::Style focus(tuifw::ColorStyle::of(Color::light(BaseColor::Blue), Color::dark(BaseColor::Black)));
  panel::Panel<Probe> p(std::make_unique<Probe>(Vec2{5, 1}));
  p.focus_border_style(focus);
  Grid focused = tuifw::draw_view(p, {10, 3}, true);
  EXPECT_EQ(focused.at({0, 0}).style.front, Color::light(BaseColor::Blue));
  Grid unfocused = tuifw::draw_view(p, {10, 3}, false);
  EXPECT_EQ(unfocused.at({0, 0}).style.front, Color::dark(BaseColor::Black));  // invisible on black
  EXPECT_EQ(unfocused.at({0, 0}).style.back, Color::dark(BaseColor::Black));
  EXPECT_EQ(unfocused.at({5, 1}).style.front, Color::dark(BaseColor::White));
}

TEST(Panel, FocusAndEvents) {
  Probe* inner;
  panel::Panel<Probe> p(test::probe(inner, {5, 1}, false));
  for (auto d : {tuifw::Direction::None, tuifw::Direction::Up, tuifw::Direction::Back})
    EXPECT_TRUE(p.take_focus(d).has_value());
  EXPECT_TRUE(inner->focus_requests.empty());

  int calls = 0;
  p.on_focus([&](panel::Panel<Probe>&) {
    ++calls;
    return tuifw::EventResult::ignored();
  });
  auto r = p.take_focus(tuifw::Direction::Down);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->is_consumed());
  EXPECT_EQ(calls, 1);

  p.on_event(Event::mouse_event(MouseKind::Press, {panel::kMargin, 1}));
  ASSERT_EQ(inner->events.size(), 1u);
  EXPECT_EQ(inner->events[0].mouse_position(), (Vec2{0, 0}));
}

// ---- header, banner, value -----------------------------------------------------

TEST(Header, TitleCentredOnItsBar) {
  header::Header h("Logs");
  Grid g = tuifw::draw_view(h, {10, 1});
  EXPECT_EQ(g.row_text(0), "   Logs   ");
  EXPECT_EQ(g.at({0, 0}).style.back, Color::dark(BaseColor::White));
  EXPECT_EQ(g.at({3, 0}).style.front, Color::dark(BaseColor::Black));
  h.set_title("Log");
  EXPECT_EQ(tuifw::draw_view(h, {9, 1}).row_text(0), "   Log   ");
  EXPECT_FALSE(h.take_focus(tuifw::Direction::None).has_value());
}

TEST(Banner, MessageWithinItsMarginsOnDarkRed) {
  banner::Banner b("Log ended with an error");  // 23 wide
  EXPECT_EQ(b.required_size({80, 5}), (Vec2{27, 1}));
  EXPECT_EQ(b.required_size({14, 5}), (Vec2{13, 3}));  // wrapped at 10: "Log ended" is 9 wide
  Grid g = tuifw::draw_view(b, {31, 2});
  EXPECT_EQ(g.row_text(0), "    Log ended with an error    ");
  EXPECT_EQ(g.at({0, 1}).style.back, Color::dark(BaseColor::Red));
  EXPECT_EQ(g.at({30, 0}).style.back, Color::dark(BaseColor::Red));
  b.set_text("x");
  EXPECT_EQ(tuifw::draw_view(b, {9, 1}).row_text(0), "    x    ");
  EXPECT_FALSE(b.take_focus(tuifw::Direction::None).has_value());
}

TEST(ValueView, LabelAndValueOnBlack) {
  value::ValueView v("Acc");
  EXPECT_EQ(v.required_size({20, 1}), (Vec2{0, 1}));
  v.set_value("0.8500");
  Grid g = tuifw::draw_view(v, {20, 1});
  EXPECT_EQ(g.row_text(0), " Acc 0.8500 " + std::string(8, ' '));
  EXPECT_TRUE(g.at({1, 0}).style.effects.has(Effect::Dim));
  EXPECT_FALSE(g.at({5, 0}).style.effects.has(Effect::Dim));
  EXPECT_TRUE(g.at({11, 0}).style.effects.has(Effect::Dim));
  for (std::size_t x : {0u, 5u, 11u}) EXPECT_EQ(g.at({x, 0}).style.back, Color::dark(BaseColor::Black));
  v.set_value("");
  EXPECT_TRUE(v.content().empty());
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(v, {20, 1})), "");
}

}  // namespace
}  // namespace vesk::review::components
