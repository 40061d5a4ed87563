// The animator: names resolved once, looks-only clips sampled only for a drawn frame (and then
// where an animator sampling every frame would have them), and components resting out of the
// frame's updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.hpp"
#include "platform/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Draws nothing; only makes the engine collect a frame.
class NullRenderer final : public ff::Renderer {
 public:
  int frames = 0;
  void render(const ff::DrawList&, ff::Color) override { ++frames; }
  bool saveScreenshot(const std::string&) override { return false; }
  ff::Vec2 measureText(const std::string&, int, float, float) override { return {}; }
};

struct Counts {
  int idle = 0, lunge = 0;
};

// A bob that loops and a one-shot lunge, both writing the position from t alone.
void addClips(ff::Animator& a, bool onlyLooks, Counts* counts) {
  a.clips.push_back({"Idle", 0.5f, true,
                     [counts](ff::Object& o, float t) {
                       if (counts) ++counts->idle;
                       o.position = {0, t * 0.1f};
                     },
                     onlyLooks});
  a.clips.push_back({"Attack", 0.3f, false,
                     [counts](ff::Object& o, float t) {
                       if (counts) ++counts->lunge;
                       o.position = {t, -t};
                     },
                     onlyLooks});
  a.triggers = {{"ATTACK", "Attack"}};
  a.defaultClip = "Idle";
}

class AnimatorTest : public fftest::EngineFixture {
 protected:
  // The same clips on two objects: one sampling every frame, one only when drawn.
  struct Twin {
    ff::Animator* eager = nullptr;
    ff::Animator* lazy = nullptr;
    Counts lazyCounts;
  };
  void makeTwin(Twin& t) {
    t.eager = &animated(false, nullptr);
    t.lazy = &animated(true, &t.lazyCounts);
  }
  // Built as a template, so the clips are in place when the animator wakes and plays its default.
  ff::Animator& animated(bool onlyLooks, Counts* counts) {
    ff::Animator* made = nullptr;
    engine.instantiate(
        [&](ff::Object& o) {
          made = &o.add<ff::Animator>();
          addClips(*made, onlyLooks, counts);
        },
        {}, nullptr, onlyLooks ? "Lazy" : "Eager");
    return *made;
  }
  void expectSamePose(const Twin& t, const char* when) {
    engine.draw(renderer);
    const ff::Vec2 e = t.eager->object().position, l = t.lazy->object().position;
    EXPECT_NEAR(l.x, e.x, 1e-4f) << when;
    EXPECT_NEAR(l.y, e.y, 1e-4f) << when;
    EXPECT_EQ(t.lazy->current(), t.eager->current()) << when;
  }
  NullRenderer renderer;
};

TEST_F(AnimatorTest, LooksOnlyClipsAreSampledOnlyForADrawnFrameAndLandWhereEagerOnesDo) {
  Twin t;
  makeTwin(t);
  frames(1);
  EXPECT_EQ(t.lazy->current(), "Idle");
  const int afterStart = t.lazyCounts.idle;
  // A long stretch undrawn: the looping clip is not evaluated at all, not even its clock.
  frames(600);
  EXPECT_EQ(t.lazyCounts.idle, afterStart);
  EXPECT_EQ(t.lazy->object().position, (ff::Vec2{0, 0}));
  EXPECT_NE(t.eager->object().position, (ff::Vec2{0, 0}));

  // Drawn at several points of the loop, the pose is the eager one.
  const struct {
    int frames;
    const char* when;
  } steps[] = {{0, "after a long undrawn stretch"}, {1, "one frame on"}, {17, "past a wrap"}, {43, "later"}};
  for (const auto& s : steps) {
    frames(s.frames);
    expectSamePose(t, s.when);
  }
  EXPECT_EQ(renderer.frames, 4);
}

TEST_F(AnimatorTest, OneShotLooksClipEndsIntoTheDefaultOnTime) {
  Twin t;
  makeTwin(t);
  frames(30);
  t.eager->setTrigger("ATTACK");
  t.lazy->setTrigger("ATTACK");
  EXPECT_EQ(t.lazy->current(), "Attack");
  frames(6);
  expectSamePose(t, "mid-lunge");
  const int lungeSamples = t.lazyCounts.lunge;
  frames(6);
  EXPECT_EQ(t.lazyCounts.lunge, lungeSamples) << "undrawn frames sample nothing";
  frames(20);
  expectSamePose(t, "back in the bob after the lunge");
  EXPECT_EQ(t.lazy->current(), "Idle");
  // Triggered again while resting in the bob, it starts the lunge from its beginning.
  t.eager->setTrigger("ATTACK");
  t.lazy->setTrigger("ATTACK");
  frames(1);
  expectSamePose(t, "a new lunge");
}

TEST_F(AnimatorTest, HiddenAnimatorKeepsItsTimeAsAnEagerOneDoes) {
  Twin t;
  makeTwin(t);
  frames(13);
  t.eager->object().setActive(false);
  t.lazy->object().setActive(false);
  frames(25);  // hidden: neither one's clip runs on
  t.eager->object().setActive(true);
  t.lazy->object().setActive(true);
  frames(7);
  expectSamePose(t, "shown again");
}

TEST_F(AnimatorTest, ClipsThatMoveWhatTheRulesReadRunEveryFrameUndrawn) {
  Counts counts;
  ff::Object& o = animated(false, &counts).object();
  frames(10);
  EXPECT_GE(counts.idle, 10);
  EXPECT_NE(o.position, (ff::Vec2{0, 0}));
}

TEST_F(AnimatorTest, NamesResolveOnceAndAgainWhenTheListsChange) {
  ff::Animator& a = animated(false, nullptr);
  ff::Object& o = a.object();
  frames(1);
  // Names that lead nowhere change nothing.
  const struct {
    const char* trigger;
    const char* play;
  } nowhere[] = {{"ATTACK_2", nullptr}, {nullptr, "Lunge"}, {"", ""}};
  for (const auto& n : nowhere) {
    if (n.trigger) a.setTrigger(n.trigger);
    if (n.play) a.play(n.play);
    EXPECT_EQ(a.current(), "Idle");
  }
  // A clip and trigger added later are found.
  a.clips.push_back({"Spin", 1, false, [](ff::Object& ob, float tt) { ob.rotation = tt * 360; }});
  a.triggers.push_back({"SPIN", "Spin"});
  a.setTrigger("SPIN");
  EXPECT_EQ(a.current(), "Spin");
  frames(30);
  EXPECT_NEAR(o.rotation, 180, 1);
  frames(40);
  EXPECT_EQ(a.current(), "Idle");
}

// Counts its updates and rests after a given number of them.
class Rester : public ff::Component {
 public:
  int updates = 0;
  int restAfter = 3;
  std::vector<std::string>* log = nullptr;
  std::string name;
  void update(float) override {
    ++updates;
    if (log) log->push_back(name);
    if (updates == restAfter) restUpdates();
  }
};

TEST_F(AnimatorTest, ARestingComponentSkipsUpdatesUntilWokenAndKeepsItsPlace) {
  std::vector<std::string> log;
  auto& a = engine.create("A").add<Rester>();
  auto& b = engine.create("B").add<Rester>();
  a.name = "a";
  b.name = "b";
  a.log = b.log = &log;
  b.restAfter = 1000;
  frames(10);
  EXPECT_EQ(a.updates, 3);
  EXPECT_EQ(b.updates, 10);
  // Woken, it runs again in creation order, before b; hidden and shown while resting it stays out.
  a.wakeUpdates();
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a.updates, 4);
  a.restAfter = 5;
  frames(2);
  EXPECT_EQ(a.updates, 5);
  a.object().setActive(false);
  a.object().setActive(true);
  frames(3);
  EXPECT_EQ(a.updates, 5);
}

}  // namespace
