/*
 * Checks Root through the Harness. It covers how EventResults combine, the layer stack and how
 * layers are placed and given input, and the callback channel fed from other threads. It also
 * covers lookup of named views by type and the one-shot full-repaint flag.
 */
#include "tuifw/root.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tui/probe.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::tuifw {
namespace {

using test::Probe;

TEST(EventResult, CombinesConsumedAndRunsCallbacksInOrder) {
  std::string trace;
  Root root;
  auto a = EventResult::consumed([&](Root&) { trace += "a"; });
  auto b = EventResult::consumed([&](Root&) { trace += "b"; });
  // and_then is consumed when either side is, and callbacks run left to right; ignored adds none.
  EXPECT_FALSE(EventResult::ignored().and_then(EventResult::ignored()).is_consumed());
  EXPECT_TRUE(EventResult::ignored().and_then(EventResult::consumed()).is_consumed());
  a.and_then(b).process(root);
  EXPECT_EQ(trace, "ab");
  trace.clear();
  EventResult::ignored().and_then(b).process(root);
  EXPECT_EQ(trace, "b");
}

// A layer whose key pops itself; the callback must still run safely after the layer is gone.
struct SelfPopping : View {
  // Shared so the count outlives the view that the callback destroys.
  std::shared_ptr<int> hits = std::make_shared<int>(0);
  void draw(const Printer&) const override {}
  EventResult on_event(const Event&) override {
    // The callback copies the pointer, never this, because this is freed inside it.
    auto h = hits;
    return EventResult::consumed([h](Root& root) {
      // pop_layer hands back ownership; reset destroys the view before the counter is touched.
      auto gone = root.pop_layer();  // destroys this view
      gone.reset();
      ++*h;
    });
  }
};

TEST(Root, LayersAreFoundFromBothEndsWithATypeCheck) {
  Harness h({20, 5});
  auto& root = h.root();
  root.add_fullscreen_layer(std::make_unique<TextView>("base"));
  auto popper = std::make_unique<SelfPopping>();
  auto hits = popper->hits;
  root.add_layer(std::move(popper));
  EXPECT_EQ(root.layer_count(), 2u);
  // From the back, index 0 is the bottom layer; a type mismatch gives nullptr rather than a cast.
  EXPECT_NE(root.find_layer_from_back<TextView>(0), nullptr);
  EXPECT_EQ(root.find_layer_from_back<SelfPopping>(0), nullptr);  // wrong type
  EXPECT_NE(root.find_layer_from_front<SelfPopping>(0), nullptr);
  // With two layers, index 2 from the front is out of range.
  EXPECT_EQ(root.layer_from_front(2), nullptr);

  // The key reaches the top layer, whose callback pops it, leaving only "base" drawn.
  h.key(Key::Enter);
  EXPECT_EQ(*hits, 1);
  EXPECT_EQ(root.layer_count(), 1u);
  EXPECT_EQ(h.row(0), "base");
}

TEST(Root, FloatingLayersAreCentredAndTheTopOneIsFocused) {
  Harness h({20, 6});
  Probe* base;
  Probe* top;
  h.root().add_fullscreen_layer(test::probe(base));
  h.root().add_layer(test::probe(top, {4, 2}));
  top->label = "dlg";
  h.render();
  // Centred: (20 - 4) / 2 = 8 across and (6 - 2) / 2 = 2 down.
  EXPECT_EQ(h.find("dlg"), (Vec2{8, 2}));
  EXPECT_EQ(top->laid_out, (Vec2{4, 2}));
  EXPECT_FALSE(base->drawn_focused);
  EXPECT_TRUE(top->drawn_focused);
  // Mouse events reach the floating layer relative to its position.
  h.press({9, 3});
  ASSERT_EQ(top->events.size(), 1u);
  EXPECT_EQ(top->events[0].mouse_position(), (Vec2{1, 1}));
  EXPECT_TRUE(base->events.empty());
}

// A full-screen layer is asked its size like a floating one, and gets the screen anyway.
TEST(Root, EveryLayerIsAskedItsSizeBeforeItsLayout) {
  Harness h({20, 6});
  Probe* base;
  Probe* top;
  h.root().add_fullscreen_layer(test::probe(base, {3, 3}));
  h.root().add_layer(test::probe(top, {4, 2}));
  // Clearing drops the requests made while adding, so only those from render are counted.
  base->constraints.clear();
  top->constraints.clear();
  h.render();
  EXPECT_EQ(base->constraints, (std::vector<Vec2>{Vec2{20, 6}}));
  // The base asked for 3x3 but is still laid out over the whole 20x6 screen.
  EXPECT_EQ(base->laid_out, (Vec2{20, 6}));
  EXPECT_EQ(top->constraints, (std::vector<Vec2>{Vec2{20, 6}}));
  EXPECT_EQ(top->laid_out, (Vec2{4, 2}));
}

TEST(Root, CallbackChannelWorksAcrossThreads) {
  Harness h;
  int runs = 0;
  int woken = 0;
  h.root().queue()->set_waker([&] { ++woken; });
  auto sink = h.root().cb_sink();
  std::thread t([sink, &runs] {
    for (int i = 0; i < 10; ++i) sink.send([&runs](Root&) { ++runs; });
  });
  t.join();
  // The waker fires once per send, on the sending thread.
  EXPECT_EQ(woken, 10);
  // The callbacks themselves run only when the root processes them during render.
  h.render();
  EXPECT_EQ(runs, 10);
  // A callback that quits the root.
  sink.send([](Root& r) { r.quit(); });
  h.render();
  EXPECT_FALSE(h.root().is_running());
}

TEST(Root, CallbacksSentByOtherThreadsDuringAPassRunInTheNext) {
  Harness h;
  std::vector<std::string> ran;
  auto sink = h.root().cb_sink();
  sink.send([&](Root& r) {
    ran.push_back("first");
    r.cb_sink().send([&](Root&) { ran.push_back("queued by it"); });
    std::thread([sink, &ran] { sink.send([&ran](Root&) { ran.push_back("from a thread"); }); }).join();
  });
  h.root().process_callbacks();
  // Callbacks sent from the root's own callbacks run in the same pass; the one sent by a thread
  // mid-pass waits.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued by it"}));
  h.root().process_callbacks();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued by it", "from a thread"}));

  // Past the bound of rounds, what is left runs in the next pass, before later callbacks.
  ran.clear();
  std::function<void(Root&)> again = [&](Root& r) {
    ran.push_back("round");
    if (ran.size() < 40) r.cb_sink().send(again);
  };
  sink.send(again);
  h.root().process_callbacks();
  // Each pass runs at most 16 rounds of the self-requeueing callback, and one round stays queued.
  EXPECT_EQ(ran.size(), 16u);
  sink.send([&](Root&) { ran.push_back("later"); });
  h.root().process_callbacks();
  // The next pass runs the leftover round first, then "later", then 15 more rounds: 16 + 17 = 33.
  ASSERT_EQ(ran.size(), 33u);
  EXPECT_EQ(ran[16], "round");
  EXPECT_EQ(ran[17], "later");
  EXPECT_EQ(ran[32], "round");
}

TEST(Root, NamedViewsAreFoundWithATypeCheck) {
  Harness h;
  h.root().add_fullscreen_layer(named("greeting", std::make_unique<TextView>("hi")));
  std::string seen;
  EXPECT_TRUE(h.root().call_on_name<TextView>("greeting", [&](TextView& v) { seen = v.content().source(); }));
  EXPECT_EQ(seen, "hi");
  // A wrong type or an unknown name returns false without calling the callback.
  EXPECT_FALSE(h.root().call_on_name<Probe>("greeting", [](Probe&) {}));
  EXPECT_FALSE(h.root().call_on_name<TextView>("other", [](TextView&) {}));
}

TEST(Root, FullRepaintIsRequestedOnceAndAfterResize) {
  Root root;
  // Set for the first frame; taking it clears it until a request or a resize sets it again.
  EXPECT_TRUE(root.take_full_repaint());  // the first frame
  EXPECT_FALSE(root.take_full_repaint());
  root.request_full_repaint();
  EXPECT_TRUE(root.take_full_repaint());
  root.on_event(Event::window_resize());
  EXPECT_TRUE(root.take_full_repaint());
}

}  // namespace
}  // namespace vesk::tuifw
