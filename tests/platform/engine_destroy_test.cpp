// What the end of a frame does with the objects destroyed during it: each is torn down once, in
// creation order, and leaves every list the engine keeps, while the rest keeps its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/widgets.hpp"
#include "support/launcher.hpp"

namespace {

// Collects the updates and teardowns of the Marked components in call order. restart() empties it
// last, so a test starts without the entries of the first frame or of an earlier world.
std::vector<std::string> g_log;

// The coins are tagged and later looked up through this one spelling, so "c3" plus ".destroy"
// matches what Marked logged.
std::string coinTag(std::size_t i) {
  std::string t = "c";
  t += std::to_string(i);
  return t;
}

class Marked : public ff::Component {
 public:
  std::string tag;
  std::function<void()> whenDestroyed;
  explicit Marked(std::string t) : tag(std::move(t)) {}
  void update(float) override { g_log.push_back(tag + ".update"); }
  void onDestroy() override {
    g_log.push_back(tag + ".destroy");
    // The object's own entry is already in the log here, so whatever this callback destroys is
    // listed after it. An empty std::function would throw if called, hence the check.
    if (whenDestroyed) whenDestroyed();
  }
};

// Runs `act` inside the next frame, before the other updates.
class During : public ff::Component {
 public:
  std::function<void()> act;
  void update(float) override {
    // act is emptied before the call, so it runs in one frame only.
    if (auto a = std::exchange(act, nullptr)) a();
  }
};

// Six coins with colliders under one root, all started; the world is built again by restart().
class DestroyTest : public ::testing::Test {
 public:
  void SetUp() override { restart(); }
  // Drops the pointers into the old world, then builds the new one. During is created before the
  // coins, so its update comes ahead of theirs.
  void restart() {
    coins.clear();
    ids.clear();
    e = &game.start();
    during = &e->create("During").add<During>();
    field = &e->create("Field");
    for (int i = 0; i < 6; ++i) {
      auto& o = e->create("Coin_" + std::to_string(i), field);
      // The coins stand one unit apart with small colliders, so (3, 0) can hit only c3 and (5, 0)
      // only c5.
      o.position = {static_cast<float>(i), 0};
      o.add<Marked>(coinTag(static_cast<std::size_t>(i)));
      o.add<ff::Collider>(ff::Vec2{0.5f, 0.5f});
      coins.push_back(&o);
      ids.push_back(o.id());
    }
    game.frames(1);
    g_log.clear();
  }
  // Returns after the whole frame, so the caller already sees the removals made at its end.
  void inFrame(std::function<void()> act) {
    during->act = std::move(act);
    game.frames(1);
  }
  std::vector<std::string> destroyed() const {
    std::vector<std::string> out;
    for (const auto& s : g_log)
      if (s.ends_with(".destroy")) out.push_back(s);
    return out;
  }
  // Empties the log and plays a frame, so destroyed() has to be read before this is called.
  std::vector<std::string> updatedNextFrame() {
    g_log.clear();
    game.frames(1);
    return g_log;
  }
  fftest::GameLauncher game{42, nullptr};
  ff::Engine* e = nullptr;
  During* during = nullptr;
  ff::Object* field = nullptr;
  std::vector<ff::Object*> coins;
  // Ids are plain values that can still be looked up once a coin is gone, when its pointer must no
  // longer be followed.
  std::vector<ff::ObjectId> ids;
};

TEST_F(DestroyTest, DestroyedInAFrameGoAtItsEndInCreationOrderAndLeaveEveryList) {
  const std::size_t before = e->objectCount();
  const ff::ObjectId id4 = coins[4]->id(), id1 = coins[1]->id();
  inFrame([&] {
    // Asked for in the order 4, 1, 3, 4 and expected as 1, 3, 4: the order of the calls does not
    // matter, and four calls remove three objects.
    coins[4]->destroy();
    coins[1]->destroy();
    coins[3]->destroy();
    coins[4]->destroy();  // twice is once
  });
  EXPECT_EQ(destroyed(), (std::vector<std::string>{"c1.destroy", "c3.destroy", "c4.destroy"}));
  EXPECT_EQ(e->objectCount(), before - 3);
  EXPECT_EQ(e->byId(id4), nullptr);
  EXPECT_EQ(e->byId(id1), nullptr);
  EXPECT_EQ(field->children().size(), 3u);
  EXPECT_EQ(updatedNextFrame(), (std::vector<std::string>{"c0.update", "c2.update", "c5.update"}));
  // Hit tests see only the colliders left; a tap where a destroyed coin lay finds nothing.
  EXPECT_EQ(e->hitTest(ff::Layer::World, {3, 0}), nullptr);
  // An ASSERT, because the next line dereferences the result.
  ASSERT_NE(e->hitTest(ff::Layer::World, {5, 0}), nullptr);
  EXPECT_EQ(&e->hitTest(ff::Layer::World, {5, 0})->object(), coins[5]);
  // New objects after the removal still update after the old ones.
  e->create("Late", field).add<Marked>("late");
  game.frames(1);
  EXPECT_EQ(updatedNextFrame(), (std::vector<std::string>{"c0.update", "c2.update", "c5.update", "late.update"}));
}

TEST_F(DestroyTest, WhatADestroyedObjectTakesOrLeavesBehindIsTornDownOnce) {
  struct Case {
    const char* name;
    std::function<void(DestroyTest&)> act;
    std::vector<std::string> destroyed;
    std::vector<std::string> updating;
  };
  const std::vector<Case> cases = {
      {"a parent takes its children, children first",
       [](DestroyTest& t) {
         t.coins[3]->setParent(t.coins[2]);
         // Creation order alone would give c2, c3; the child going first turns it round.
         t.coins[2]->destroy();
       },
       {"c3.destroy", "c2.destroy"},
       {"c0.update", "c1.update", "c4.update", "c5.update"}},
      {"a child moved out of its destroyed parent still goes",
       [](DestroyTest& t) {
         t.coins[5]->setParent(t.coins[1]);
         t.coins[1]->destroy();
         // Moving c5 back to the field comes too late to save it, but it is no longer torn down
         // ahead of c1.
         t.coins[5]->setParent(t.field);
       },
       {"c1.destroy", "c5.destroy"},
       {"c0.update", "c2.update", "c3.update", "c4.update"}},
      {"an onDestroy that destroys an older object",
       [](DestroyTest& t) {
         // c0 is destroyed while the frame's end is already tearing down c4, and must still go in
         // that same frame.
         t.coins[4]->get<Marked>()->whenDestroyed = [&t] { t.coins[0]->destroy(); };
         t.coins[4]->destroy();
       },
       {"c4.destroy", "c0.destroy"},
       {"c1.update", "c2.update", "c3.update", "c5.update"}},
      {"a whole root and everything under it",
       [](DestroyTest& t) { t.field->destroy(); },
       {"c0.destroy", "c1.destroy", "c2.destroy", "c3.destroy", "c4.destroy", "c5.destroy"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const std::size_t before = e->objectCount();
    inFrame([&] { c.act(*this); });
    EXPECT_EQ(destroyed(), c.destroyed);
    // The field carries no Marked, so its own end is not in the log: six coins logged means seven
    // objects gone, while the other cases count just the logged ones.
    const std::size_t goneCount = c.destroyed.size() + (c.updating.empty() ? 1 : 0);  // the root with its coins
    EXPECT_EQ(e->objectCount(), before - goneCount);
    // Goes over all six coins, so the survivors are checked to be still found as well.
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const bool gone = std::find(c.destroyed.begin(), c.destroyed.end(), coinTag(i) + ".destroy") != c.destroyed.end();
      EXPECT_EQ(e->byId(ids[i]) == nullptr, gone) << "coin " << i;
    }
    EXPECT_EQ(updatedNextFrame(), c.updating);
  }
}

}  // namespace
