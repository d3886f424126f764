#include <map>

#include <gtest/gtest.h>

#include "tui/probe.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/edit_view.hpp"
#include "tuifw/views/linear_layout.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::tuifw {
namespace {

using test::Probe;

TEST(TextView, WrapsAndAligns) {
  TextView t("one two three");
  EXPECT_EQ(t.required_size({7, 5}), (Vec2{7, 2}));  // "one two" / "three"
  t.h_align(HAlign::Center).v_align(VAlign::Bottom);
  auto g = draw_view(t, {9, 4});
  EXPECT_EQ(grid_text(g), "\n\n one two\n  three");
  TextView n("a long line");
  n.no_wrap();
  EXPECT_EQ(n.required_size({3, 1}), (Vec2{11, 1}));
}

TEST(LinearLayout, SharesSpaceBetweenIdealAndMinimum) {
  // Children whose minimum (asked with no room) is 2 and ideal is 10 and 30.
  struct Elastic : View {
    std::size_t ideal;
    explicit Elastic(std::size_t i) : ideal(i) {}
    void draw(const Printer&) const override {}
    Vec2 required_size(Vec2 c) override { return {c.x == 0 ? 2 : ideal, 1}; }
  };
  struct Case {
    std::size_t width;
    std::vector<std::size_t> lengths;
    std::size_t asked;  // the width of the size request
  };
  const Case cases[] = {
      {50, {10, 30}, 40},  // everything fits: ideal sizes
      {24, {7, 17}, 24},   // 20 left above the minimums, shared 8 : 28 of it
      {4, {2, 2}, 4},      // exactly the minimums
      {3, {2, 1}, 4},      // not even the minimums: given in order, and the request asks for them
  };
  for (const auto& c : cases) {
    LinearLayout l(Orientation::Horizontal);
    l.add_child(std::make_unique<Elastic>(10));
    l.add_child(std::make_unique<Elastic>(30));
    EXPECT_EQ(l.share_out({c.width, 1}), c.lengths) << c.width;
    EXPECT_EQ(l.required_size({c.width, 1}), (Vec2{c.asked, 1})) << c.width;
  }
}

TEST(LinearLayout, FixedRowsGetTheirRoomBeforeARowThatTakesWhatIsLeft) {
  // A stack of four text rows above a view that asks for all the height it is offered.
  auto rows = LinearLayout::vertical();
  for (const char* row : {"a", "b", "c", "d"}) rows->add_child(std::make_unique<TextView>(row));
  LinearLayout page(Orientation::Vertical);
  page.add_child(std::move(rows));
  page.add_child(ResizedView::full_screen(std::make_unique<TextView>("body")));
  for (const std::size_t height : {5, 10, 30}) {
    EXPECT_EQ(page.share_out({10, height}), (std::vector<std::size_t>{4, height - 4})) << height;
  }
}

TEST(LinearLayout, MeasuresEachChildOncePerConstraint) {
  // Counts the size requests per constraint; needs a relayout until laid out or changed.
  struct Counted : View {
    std::map<std::pair<std::size_t, std::size_t>, int> asked;
    bool laid = false;
    void draw(const Printer&) const override {}
    void layout(Vec2) override { laid = true; }
    bool needs_relayout() const override { return !laid; }
    Vec2 required_size(Vec2 c) override {
      ++asked[{c.x, c.y}];
      return {c.x == 0 ? std::size_t{2} : std::size_t{10}, 3};
    }
  };
  // A leaf three layouts deep; a sibling at each depth makes every layout share out its room.
  auto counted = std::make_unique<Counted>();
  Counted* leaf = counted.get();
  auto inner = LinearLayout::vertical();
  inner->add_child(std::move(counted));
  inner->add_child(std::make_unique<Counted>());
  auto middle = LinearLayout::horizontal();
  middle->add_child(std::move(inner));
  middle->add_child(std::make_unique<Counted>());
  LinearLayout outer(Orientation::Vertical);
  outer.add_child(std::move(middle));
  outer.add_child(std::make_unique<Counted>());
  for (int frame = 0; frame < 3; ++frame) {
    outer.required_size({12, 5});
    outer.layout({12, 5});
  }
  ASSERT_FALSE(leaf->asked.empty());
  for (const auto& [c, n] : leaf->asked) EXPECT_EQ(n, 1) << c.first << "x" << c.second;
  // A child that changed is asked again, once per constraint.
  const auto before = leaf->asked;
  leaf->laid = false;
  outer.layout({12, 5});
  EXPECT_NE(leaf->asked, before);
  for (const auto& [c, n] : leaf->asked) EXPECT_LE(n, 2) << c.first << "x" << c.second;
}

TEST(LinearLayout, MovesFocusWithArrowsAndTab) {
  LinearLayout l(Orientation::Horizontal);
  Probe *a, *b, *c;
  l.add_child(test::probe(a));
  l.add_child(test::probe(b, {1, 1}, false));
  l.add_child(test::probe(c));
  draw_view(l, {3, 1});
  EXPECT_TRUE(l.on_event(Event::key_event(Key::Right)).is_consumed());
  EXPECT_EQ(l.focus_index(), 2u);  // the unfocusable one is skipped
  EXPECT_EQ(a->focus_lost, 1u);
  EXPECT_FALSE(l.on_event(Event::key_event(Key::Tab)).is_consumed());
  EXPECT_TRUE(l.on_event(Event::shift(Key::Tab)).is_consumed());
  EXPECT_EQ(l.focus_index(), 0u);
}

TEST(Wrappers, PaddedResizedHideable) {
  Probe* p;
  PaddedView pad(Margins{2, 1, 1, 0}, test::probe(p, {4, 2}));
  EXPECT_EQ(pad.required_size({20, 20}), (Vec2{7, 3}));
  EXPECT_EQ(p->constraints.back(), (Vec2{17, 19}));
  pad.layout({10, 5});
  EXPECT_EQ(p->laid_out, (Vec2{7, 4}));
  pad.on_event(Event::mouse_event(MouseKind::Press, {2, 1}));
  EXPECT_EQ(p->events.back().mouse_position(), (Vec2{0, 0}));

  struct Case {
    SizeConstraint w, h;
    Vec2 offered, answer;
  };
  const Case cases[] = {
      {SizeConstraint::free(), SizeConstraint::free(), {20, 20}, {4, 2}},
      {SizeConstraint::full(), SizeConstraint::free(), {20, 20}, {20, 2}},
      {SizeConstraint::at_most(3), SizeConstraint::fixed(7), {20, 20}, {3, 7}},
  };
  for (const auto& c : cases) {
    ResizedView r(c.w, c.h, std::make_unique<Probe>(Vec2{4, 2}));
    EXPECT_EQ(r.required_size(c.offered), c.answer);
  }

  Probe* h;
  HideableView hide(test::probe(h, {3, 3}), false);
  EXPECT_EQ(hide.required_size({10, 10}), (Vec2{0, 0}));
  EXPECT_FALSE(hide.take_focus(Direction::None));
  EXPECT_FALSE(hide.on_event(Event::key_event(Key::Enter)).is_consumed());
  EXPECT_TRUE(h->events.empty());
  hide.set_visible(true);
  EXPECT_TRUE(hide.needs_relayout());
  EXPECT_EQ(hide.required_size({10, 10}), (Vec2{3, 3}));
}

TEST(EditView, EditsOneLineAndSubmits) {
  Harness h({10, 1});
  auto edit = std::make_unique<EditView>();
  auto* e = edit.get();
  std::string submitted;
  e->set_on_submit([&](Root&, const std::string& s) { submitted = s; });
  h.root().add_fullscreen_layer(std::move(edit));
  h.chars("héllo");
  h.key(Key::Backspace);
  h.key(Key::Left);
  h.key(Key::Del);
  h.key(Key::Home);
  h.chars(">");
  EXPECT_EQ(e->content(), ">hél");
  h.key(Key::Enter);
  EXPECT_EQ(submitted, ">hél");
  EXPECT_EQ(h.row(0), ">hél");
}

// The cursor steps over, and Backspace removes, a whole grapheme: never half an emoji.
TEST(EditView, MovesAndDeletesByGraphemes) {
  Harness h({10, 1});
  auto edit = std::make_unique<EditView>();
  auto* e = edit.get();
  h.root().add_fullscreen_layer(std::move(edit));
  h.chars("a\U0001F469\u200D\U0001F467e\u0301");
  h.key(Key::Left);
  h.key(Key::Backspace);
  EXPECT_EQ(e->content(), "ae\u0301");
  h.key(Key::Del);
  EXPECT_EQ(e->content(), "a");
}

}  // namespace
}  // namespace vesk::tuifw
