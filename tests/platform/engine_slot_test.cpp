// Static members declared FF_PER_ENGINE hold the value of the engine current on the thread: each
// engine starts from the member's initializer, keeps its own across CurrentScope and the frames
// of another engine, and an engine runs on one thread at a time.
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/singleton.hpp"
#include "platform/store/cached_store.hpp"

namespace {

class Counter : public ff::Component {
 public:
  FF_PER_ENGINE(Counter*, instance) = nullptr;
  FF_PER_ENGINE(int, ticks) = 7;
  void awake() override { instance = this; }
  void update(float) override { ++ticks; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

class Shared : public ff::Singleton<Shared> {};

struct Headless {
  ff::MemoryStore store;
  ff::NullAudio audio;
  std::unique_ptr<ff::Engine> engine;
  Headless() {
    ff::Engine::Config c;
    c.prefs = &store;
    c.audio = &audio;
    engine = std::make_unique<ff::Engine>(std::move(c));
  }
  Counter& counter() { return engine->create("Counter").add<Counter>(); }
};

TEST(EngineSlot, EachEngineHasItsOwnFromTheInitializerOn) {
  Headless a;
  Counter& ca = a.counter();
  a.engine->tick(1.0f / 60);
  EXPECT_EQ(Counter::instance, &ca);
  EXPECT_EQ(Counter::ticks, 8);
  Shared& sa = Shared::Instance();
  {
    Headless b;  // current from here on, while it lives
    EXPECT_EQ(Counter::instance, nullptr);
    EXPECT_EQ(Counter::ticks, 7);
    EXPECT_FALSE(Shared::HasInstance());
    Counter& cb = b.counter();
    EXPECT_NE(&Shared::Instance(), &sa);
    // The frames of the other engine make it current while they run and touch only its own.
    a.engine->tick(1.0f / 60);
    a.engine->tick(1.0f / 60);
    EXPECT_EQ(Counter::instance, &cb);
    EXPECT_EQ(Counter::ticks, 7);
    {
      ff::Engine::CurrentScope inA(*a.engine);
      EXPECT_EQ(Counter::instance, &ca);
      EXPECT_EQ(Counter::ticks, 10);
      EXPECT_EQ(&Shared::Instance(), &sa);
    }
    b.engine->tick(1.0f / 60);
    EXPECT_EQ(Counter::ticks, 8);
  }
  // b was made inside a and ended as the current engine: a is current again, with its own.
  EXPECT_EQ(&ff::Engine::current(), a.engine.get());
  EXPECT_EQ(Counter::instance, &ca);
  EXPECT_EQ(Counter::ticks, 10);
  // With no engine left, the members have their initial values.
  a.engine.reset();
  EXPECT_FALSE(ff::Engine::exists());
  EXPECT_EQ(Counter::instance, nullptr);
  EXPECT_EQ(Counter::ticks, 7);
}

TEST(EngineSlot, AnEngineMadeInsideOneThatIsGoneLeavesNoneCurrent) {
  auto a = std::make_unique<Headless>();
  auto b = std::make_unique<Headless>();  // made inside a
  a.reset();
  b.reset();
  EXPECT_FALSE(ff::Engine::exists());
}

TEST(EngineSlot, TwoThreadsEachCountTheirOwnEngine) {
  std::barrier<> meet(2);
  int seen[2] = {0, 0};
  bool own[2] = {true, true};
  auto run = [&](int k, int frames) {
    Headless h;
    Counter& c = h.counter();
    meet.arrive_and_wait();
    for (int i = 0; i < frames; ++i) {
      h.engine->tick(1.0f / 60);
      if (Counter::instance != &c) own[k] = false;
    }
    seen[k] = Counter::ticks;
  };
  std::thread t0(run, 0, 3000);
  std::thread t1(run, 1, 5000);
  t0.join();
  t1.join();
  EXPECT_EQ(seen[0], 7 + 3000);
  EXPECT_EQ(seen[1], 7 + 5000);
  EXPECT_TRUE(own[0]);
  EXPECT_TRUE(own[1]);
  EXPECT_EQ(Counter::ticks, 7);  // this thread ran neither
}

TEST(EngineSlot, AnEngineCurrentOnOneThreadIsRefusedOnAnother) {
  Headless a;  // current on this thread
  bool refused = false;
  std::thread([&] {
    try {
      ff::Engine::CurrentScope s(*a.engine);
    } catch (const std::logic_error&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

}  // namespace
