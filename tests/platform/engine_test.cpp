/*
 * Drives a headless engine frame by frame and checks what components, routines, operations, hit
 * tests, input and stored engine state do at each step. The fixtures supply `engine` and advance
 * it with `frames()` and `seconds()`; small components defined beside the tests record the calls
 * they get, and the tests compare those records with an exact order or count. The lifecycle tests
 * share one global log, which has to be emptied before each of them. The last tests build engines
 * of their own, since they check what survives an engine's teardown and what a second engine must
 * not inherit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/singleton.hpp"
#include "platform/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Lives outside the components so that entries from disabled and destroyed ones can still be read.
std::vector<std::string> g_log;

// Writes "tag.hook" for each hook the engine calls. The tag tells several recorders apart in the
// one log, so the tests can check order between objects as well as within one.
class Recorder : public ff::Component {
 public:
  std::string tag;
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  void awake() override { g_log.push_back(tag + ".awake"); }
  void onEnable() override { g_log.push_back(tag + ".enable"); }
  void onDisable() override { g_log.push_back(tag + ".disable"); }
  void start() override { g_log.push_back(tag + ".start"); }
  void update(float) override { g_log.push_back(tag + ".update"); }
  void onPause(bool p) override { g_log.push_back(tag + (p ? ".pause" : ".resume")); }
  void onQuit() override { g_log.push_back(tag + ".quit"); }
  void onDestroy() override { g_log.push_back(tag + ".destroy"); }
};

class LifecycleTest : public fftest::EngineFixture {
 protected:
  // The log is global and outlives a test, so entries of an earlier test would otherwise break the
  // exact comparisons.
  void SetUp() override { g_log.clear(); }
};

TEST_F(LifecycleTest, OrderFromCreationThroughDestruction) {
  auto& o = engine.create("A");
  o.add<Recorder>("a");
  // awake and enable run inside `add`, before any frame; start waits for the first frame the
  // component takes part in.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable"}));
  frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.update"}));
  g_log.clear();
  o.setActive(false);
  frames(1);
  o.setActive(true);
  engine.pause(true);
  engine.quit();
  o.destroy();
  // The hidden frame adds no update, and showing the object again repeats neither awake nor start.
  // No frame runs after `destroy()`, so disable and then destroy have to come within that call.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "a.enable", "a.pause", "a.quit", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, ComponentOnHiddenObjectWakesWhenShown) {
  auto& parent = engine.create("P");
  // The child is never hidden itself; it counts as hidden through its parent, which is enough to
  // hold back even awake.
  parent.setActive(false);
  auto& child = engine.create("C", &parent);
  child.add<Recorder>("c");
  frames(1);
  EXPECT_TRUE(g_log.empty());
  parent.setActive(true);
  frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update"}));
}

// Shows or hides other objects from its update, as a screen's controller does.
class Toggler : public ff::Component {
 public:
  // Holds bare pointers, so the objects named here must stay alive until their turn has come.
  std::vector<std::pair<ff::Object*, bool>> next;  // one change per frame, in turn
  void update(float) override {
    g_log.push_back("T.update");
    if (!next.empty()) {
      next.front().first->setActive(next.front().second);
      next.erase(next.begin());
    }
  }
};

// An object hidden and shown again, also by an update in the same frame, is updated exactly when a
// walk over every component in creation order would update it.
TEST_F(LifecycleTest, HiddenComponentsSkipUpdatesAndComeBackInOrder) {
  auto& before = engine.create("Before");
  before.add<Recorder>("b");
  auto& toggler = engine.create("Toggler").add<Toggler>();
  auto& after = engine.create("After");
  after.add<Recorder>("a");
  frames(1);
  // Creation order is b, toggler, a. One change is applied in each of the next four frames: two
  // for the object after the toggler, two for the one before it.
  toggler.next = {{&after, false}, {&after, true}, {&before, false}, {&before, true}};
  g_log.clear();
  frames(1);  // hides a after it ran: a is not updated
  frames(1);  // shows a again from the toggler's update: a, later in order, runs this frame
  // First frame: b, T, then a is disabled and gets no update. Second frame: a is enabled before
  // the walk reaches it and is updated. There is no second "a.start", as a had started in the
  // frame before the log was cleared.
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.update", "T.update", "a.disable", "b.update", "T.update", "a.enable",
                                             "a.update"}));
  g_log.clear();
  frames(1);  // hides b, which had run
  frames(1);  // shows b, earlier in order: it waits for the next frame
  frames(1);
  // First frame: b has run when T hides it, and a still runs. Second: T enables b after its place
  // has passed, so only a follows. Third: the toggler's list is empty and all three run in
  // creation order.
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.update", "T.update", "b.disable", "a.update", "T.update", "b.enable",
                                             "a.update", "b.update", "T.update", "a.update"}));
}

// A scene setup sets fields after add<T>(); awake must see them.
class NeedsField : public ff::Component {
 public:
  int value = 0;
  // Starts at -1 so that "awake never ran" differs from "awake ran before the field was set",
  // which would leave 0.
  int seenInAwake = -1;
  void awake() override { seenInAwake = value; }
};

// Components without an update of their own drop out of the frame; the others keep their order,
// including one enabled late and one added later.
TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  engine.create("First").add<Recorder>("1");
  engine.create("Plain").add<NeedsField>();
  auto& late = engine.create("Late").add<Recorder>("L");
  // Disabled before the first frame, so L has had awake and enable but not start. The clear below
  // drops those entries and the disable.
  late.setEnabled(false);
  engine.create("Second").add<Recorder>("2");
  engine.create("Plain2").add<NeedsField>();
  g_log.clear();
  frames(1);
  // All starts of a frame come before its first update, rather than each component starting just
  // ahead of its own update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"1.start", "2.start", "1.update", "2.update"}));
  g_log.clear();
  late.setEnabled(true);
  engine.create("Third").add<Recorder>("3");
  frames(1);
  // L runs between 1 and 2, where it was created, although it was enabled later than both. Only L
  // and 3 start here; 1 and 2 did so in the frame before.
  EXPECT_EQ(g_log, (std::vector<std::string>{"L.enable", "3.awake", "3.enable", "L.start", "3.start", "1.update",
                                             "L.update", "2.update", "3.update"}));
}

// The 7 is stored only after `add` has returned, so during a scene setup awake has to be held
// back; run inside `add`, it would see 0.
void setupFieldScene(ff::Engine& e) { e.create("Holder").add<NeedsField>().value = 7; }
void setupOther(ff::Engine& e) { e.create("OtherRoot"); }

TEST_F(LifecycleTest, SceneSetupFieldsAreInPlaceBeforeAwake) {
  engine.registerScene("FieldScene", &setupFieldScene);
  // Called outside a frame, the load is complete on return: Holder is found and awake without
  // running a frame.
  engine.loadScene("FieldScene");
  EXPECT_EQ(engine.find("Holder")->get<NeedsField>()->seenInAwake, 7);
}

class LoadsDuringUpdate : public ff::Component {
 public:
  void update(float) override {
    engine().loadScene("Other");
    // Still the old scene for the rest of this frame.
    stillHere = engine().find("Loader") != nullptr && engine().sceneName() == "FieldScene";
  }
  // Static because the component is removed with its scene before the test reads the result.
  static inline bool stillHere = false;
};

TEST_F(LifecycleTest, SceneLoadTakesEffectAtEndOfFrameAndKeepsKeptObjects) {
  engine.registerScene("FieldScene", &setupFieldScene);
  engine.registerScene("Other", &setupOther);
  engine.loadScene("FieldScene");
  auto& kept = engine.create("Kept");
  // Only the root is marked; its child survives the scene change with it.
  kept.keepAlive();
  engine.create("KeptChild", &kept);
  engine.create("Loader").add<LoadsDuringUpdate>();
  frames(1);
  EXPECT_TRUE(LoadsDuringUpdate::stillHere);
  EXPECT_EQ(engine.sceneName(), "Other");
  EXPECT_EQ(engine.find("Holder"), nullptr);
  EXPECT_EQ(engine.find("Loader"), nullptr);
  EXPECT_NE(engine.find("Kept/KeptChild"), nullptr);
  EXPECT_NE(engine.find("OtherRoot"), nullptr);
  // An unregistered name is refused at the call itself, not at the end of a frame.
  EXPECT_THROW(engine.loadScene("NoSuchScene"), std::invalid_argument);
}

// Routines ---------------------------------------------------------------------------------

class Waiter : public ff::Component {
 public:
  std::vector<std::string> steps;
  // Records a step on each side of the waits, so the length of `steps` shows how far the routine
  // has come. The body uses the component's fields, so it must not be resumed once the component
  // is gone.
  ff::Routine Run(double first, double second) {
    steps.push_back("begin");
    co_await ff::wait(first);
    steps.push_back("first");
    co_await ff::wait(second);
    steps.push_back("second");
  }
  ff::Routine Real(double s) {
    co_await ff::waitUnscaled(s);
    steps.push_back("real");
  }
};

class RoutineTest : public fftest::EngineFixture {};

TEST_F(RoutineTest, WaitFiresAtItsTimeNotBefore) {
  auto& w = engine.create("W").add<Waiter>();
  w.startRoutine(w.Run(0.1, 0.5));
  EXPECT_EQ(w.steps, std::vector<std::string>{"begin"});  // runs at once up to the first wait
  frames(5);                                              // 0.083 s
  EXPECT_EQ(w.steps.size(), 1u);
  frames(1);  // 0.1 s
  EXPECT_EQ(w.steps.back(), "first");
  // The second wait counts from the frame that ended the first: 0.5 s is 30 frames of 1/60 s, so
  // 29 are too few and the next one completes it.
  frames(29);
  EXPECT_EQ(w.steps.size(), 2u);
  frames(1);
  EXPECT_EQ(w.steps.back(), "second");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
  auto& w = engine.create("W").add<Waiter>();
  w.startRoutine(w.Run(0.5, 0.0));
  w.startRoutine(w.Real(0.5));
  engine.time().timeScale = 0;
  // Two seconds of frames pass with no game time: the unscaled wait of 0.5 s ends, while the
  // scaled one stays at its first wait.
  seconds(2);
  EXPECT_EQ(w.steps, (std::vector<std::string>{"begin", "real"}));
  engine.time().timeScale = 2;  // twice as fast: 0.5 s of game time in 0.25 s
  seconds(0.25);
  // The steps are now "begin", "real" and "first". The wait of 0 that follows does not finish in
  // the same frame.
  EXPECT_EQ(w.steps.size(), 3u);
  frames(1);  // a wait of 0 still yields to the next frame
  EXPECT_EQ(w.steps.size(), 4u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
  auto& o = engine.create("W");
  auto& w = o.add<Waiter>();
  w.startRoutine(w.Run(0.1, 0.1));
  o.setActive(false);
  // Hiding ends the routine at once, without a frame. Showing the object does not bring it back,
  // so the test starts a new one for the destroy case.
  EXPECT_EQ(engine.routineCount(), 0u);
  o.setActive(true);
  w.startRoutine(w.Run(0.1, 0.1));
  o.destroy();
  // Half a second, well past both waits of 0.1 s, so a routine left behind would have come due on
  // a destroyed component.
  frames(30);
  EXPECT_EQ(engine.routineCount(), 0u);
}

class SelfHider : public ff::Component {
 public:
  int after = 0;
  ff::Routine Run() {
    co_await ff::wait(0.1);
    object().setActive(false);  // ends this very routine
    // Still runs: a coroutine can only be destroyed while suspended, so the body goes on to its
    // next `co_await` and is not resumed after it. `after` therefore ends at 1, not 2.
    ++after;
    co_await ff::wait(0.1);
    ++after;
  }
};

TEST_F(RoutineTest, RoutineThatHidesItsOwnObjectStopsSafely) {
  auto& s = engine.create("S").add<SelfHider>();
  s.startRoutine(s.Run());
  seconds(1);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(engine.routineCount(), 0u);
}

// Named operations -------------------------------------------------------------------------

class Receiver : public ff::Component {
 public:
  int got = 0;
  std::string text;
  void Add(int n) { got += n; }
  void Ping() { ++got; }
  void SetTextData(const std::string& t) { text = t; }
  std::span<const ff::OpEntry> ops() const override {
    // The table is static because the returned span only points at it and is read after this
    // function has returned.
    static constexpr ff::OpEntry table[] = {ff::op<&Receiver::Add>("Add"), ff::op<&Receiver::Ping>("Ping"),
                                            ff::op<&Receiver::SetTextData>("SetTextData")};
    return table;
  }
};

class OperationTest : public fftest::EngineFixture {};

TEST_F(OperationTest, DeliversToEveryComponentThatHasItAndIgnoresTheRest) {
  auto& parent = engine.create("Parent");
  auto& a = parent.add<Receiver>();
  auto& b = parent.add<Receiver>();
  auto& child = engine.create("Child", &parent);
  auto& c = child.add<Receiver>();
  engine.create("Plain", &parent);
  // `send` returns how many components were called: the parent's two receivers here, and three in
  // the next line, where `true` includes the children.
  EXPECT_EQ(parent.send("Add", 2), 2);
  EXPECT_EQ(parent.send("Add", 1, true), 3);
  EXPECT_EQ(parent.send("NoSuchOperation", 1, true), 0);
  // Where `send` reports 0 for a name nobody answers, `sendRequired` throws.
  EXPECT_THROW(parent.sendRequired("NoSuchOperation", 1), std::logic_error);
  EXPECT_EQ(parent.send("Ping", 5), 2);         // an operation without an argument ignores the one sent
  EXPECT_EQ(parent.send("SetTextData", 5), 0);  // wrong kind: not called
  EXPECT_EQ(parent.send("SetTextData", std::string("hi")), 2);
  // 2 + 1 from the two Adds and 1 from Ping. c has only the 1 from the Add that included children.
  EXPECT_EQ(a.got, 4);
  EXPECT_EQ(b.got, 4);
  EXPECT_EQ(c.got, 1);
  EXPECT_EQ(a.text, "hi");
  b.setEnabled(false);
  // A disabled component is passed over, so only a answers.
  EXPECT_EQ(parent.send("Add", 1), 1);
  EXPECT_TRUE(engine.knownOperation("SetTextData"));
  EXPECT_FALSE(engine.knownOperation("NoSuchOperation"));
}

TEST_F(OperationTest, FindsByNameAndPath) {
  auto& slot = engine.create("PLAYEROB_2");
  engine.create("Bar_Hp", &slot);
  EXPECT_EQ(engine.find("PLAYEROB_2/Bar_Hp")->path(), "PLAYEROB_2/Bar_Hp");
  // A bare name also finds an object below a parent, while a path has to match at each level.
  EXPECT_EQ(engine.find("Bar_Hp"), engine.find("PLAYEROB_2/Bar_Hp"));
  EXPECT_EQ(engine.find("PLAYEROB_2/Nothing"), nullptr);
}

// Hit tests and contacts -------------------------------------------------------------------

class HitTest : public fftest::EngineFixture {};

TEST_F(HitTest, TopmostColliderAndTagFilter) {
  auto& enemy = engine.create("ENEMYOB_0");
  enemy.tag = "Enemy";
  enemy.position = {1, 0};
  enemy.add<ff::Collider>(ff::Vec2{2, 2});
  auto& chest = engine.create("Chest");
  chest.tag = "CHEST";
  chest.position = {1.5f, 0};
  chest.add<ff::Collider>(ff::Vec2{1, 1}, 5);
  // The point lies in both boxes, and the chest, added with 5, is the one returned. With a tag
  // given, the chest is passed over and the enemy beneath it is found.
  EXPECT_EQ(engine.hitTest(ff::Layer::World, {1.6f, 0.1f})->object().tag, "CHEST");
  EXPECT_EQ(engine.hitTest(ff::Layer::World, {1.6f, 0.1f}, "Enemy")->object().tag, "Enemy");
  EXPECT_EQ(engine.hitTest(ff::Layer::World, {0.1f, 0.9f})->object().tag, "Enemy");
  EXPECT_EQ(engine.hitTest(ff::Layer::World, {5, 5}), nullptr);
  chest.setActive(false);
  EXPECT_EQ(engine.hitTest(ff::Layer::World, {1.6f, 0.1f})->object().tag, "Enemy");
  // The camera maps reference pixels to the world: the screen centre is the camera position.
  engine.camera().position = {1, 0};
  EXPECT_EQ(engine.hitTestRef({360, 640})->object().tag, "Enemy");
}

class Pickup : public ff::Component {
 public:
  int touched = 0;
  void onContact(ff::Collider&) override { ++touched; }
};

TEST_F(HitTest, ContactIsReportedOnceWhenTouchingBegins) {
  auto& coin = engine.create("Coin");
  // Only the coin asks for contacts; the counter does not need to for the coin's components to be
  // told.
  coin.add<ff::Collider>(ff::Vec2{0.2f, 0.2f}).reportsContacts = true;
  auto& pickup = coin.add<Pickup>();
  auto& counter = engine.create("Counter");
  counter.position = {1, 0};
  counter.add<ff::Collider>(ff::Vec2{0.5f, 0.5f});
  frames(1);
  EXPECT_EQ(pickup.touched, 0);
  coin.position = {0.9f, 0};
  // The boxes overlap in all three frames, but only the first begins a contact.
  frames(3);
  EXPECT_EQ(pickup.touched, 1);
  coin.position = {0, 0};
  // A frame with the two apart ends the contact, so the next overlap counts as a new one.
  frames(1);
  coin.position = {1, 0};
  frames(1);
  EXPECT_EQ(pickup.touched, 2);
}

class Clicks : public ff::Component {
 public:
  std::vector<ff::PointerEvent> events;
  void onPointer(ff::PointerEvent e) override { events.push_back(e); }
};

TEST_F(HitTest, UiTapsReachTheTopmostUiObject) {
  auto& button = engine.createUI("Button");
  button.position = {100, 100};
  button.add<ff::Collider>(ff::Vec2{50, 50});
  auto& clicks = button.add<Clicks>();
  // Press and release both come before the frame, so a single frame must deliver the whole tap,
  // with the hover ahead of the press.
  engine.pointerDown({110, 90});
  engine.pointerUp({110, 90});
  frames(1);
  EXPECT_TRUE(engine.input().overUi);
  using E = ff::PointerEvent;
  EXPECT_EQ(clicks.events, (std::vector<E>{E::HoverIn, E::Press, E::Release, E::Click}));
  engine.pointerDown({400, 400});
  frames(1);
  // Nothing of the UI lies at this point. The press is still reported, so `overUi` is what tells a
  // press on the world from one on a button.
  EXPECT_FALSE(engine.input().overUi);
  EXPECT_TRUE(engine.input().pressed);
}

// The keys pressed before a frame are the frame's input, once, whatever else it carries.
TEST_F(HitTest, KeysPressedBeforeAFrameAreThatFramesInputOnly) {
  engine.keyPress(ff::Key::Digit3);
  engine.keyPress(ff::Key::ShiftTab);
  engine.backKey();
  frames(1);
  const ff::Input& in = engine.input();
  EXPECT_TRUE(in.keyPressed(ff::Key::Digit3));
  EXPECT_TRUE(in.keyPressed(ff::Key::ShiftTab));
  // Shift+Tab is a key of its own and does not also count as Tab.
  EXPECT_FALSE(in.keyPressed(ff::Key::Tab));
  EXPECT_FALSE(in.keyPressed(ff::Key::Digit1));
  EXPECT_TRUE(in.backPressed);
  frames(1);
  EXPECT_EQ(engine.input().keys, 0u);
  EXPECT_FALSE(engine.input().backPressed);
}

// Singleton --------------------------------------------------------------------------------

class Keeper : public ff::Singleton<Keeper> {
 public:
  int value = 0;
};

TEST_F(LifecycleTest, SingletonFindsOrMakesOneKeptAlive) {
  engine.registerScene("Other", &setupOther);
  Keeper& k = Keeper::Instance();
  // Nobody created a Keeper: the first `Instance()` makes an object named after the class with a
  // leading underscore.
  EXPECT_EQ(k.object().name, "_Keeper");
  EXPECT_TRUE(k.object().keptAlive());
  k.value = 3;
  engine.loadScene("Other");
  // The 3 shows that this is the same component, carried over the scene change, and not a new one
  // with value 0.
  EXPECT_EQ(Keeper::Instance().value, 3);
  engine.quit();
  EXPECT_FALSE(Keeper::HasInstance());
}

TEST(RandomTest, SameSeedSameDrawsAndBoundsHold) {
  ff::Random a(7), b(7);
  bool sawZero = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is excluded for integers, so draws run from 0 to 99; the float range below
    // may reach its top.
    const int x = a.range(0, 100);
    EXPECT_EQ(x, b.range(0, 100));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 100);
    sawZero |= x == 0;
    sawTop |= x == 99;
    const float f = a.range(0.0f, 1.0f);
    // The result is not needed, but b must draw as often as a or the two sequences would drift
    // apart.
    b.range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // With 100 values, the chance of missing a given one in 2000 draws is about 2 in a billion, and
  // the fixed seed makes the outcome repeatable.
  EXPECT_TRUE(sawZero && sawTop);
  // An empty range gives its lower bound instead of failing.
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace

namespace {

class SelfDestroyer : public ff::Component {
 public:
  // Static so that the test can read it after the component is gone.
  static inline bool stillReadable = false;
  void Vanish() {
    object().destroy();
    stillReadable = !object().name.empty();  // the object is still there while the call runs
  }
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&SelfDestroyer::Vanish>("Vanish")};
    return table;
  }
};

TEST_F(OperationTest, AnOperationThatDestroysItsObjectOutsideAFrameFinishesFirst) {
  auto& o = engine.create("Doomed");
  o.add<SelfDestroyer>();
  // A second component after the one that destroys the object: `send` has to get past it too, and
  // since it has no "Vanish" the count stays 1.
  o.add<Receiver>();
  EXPECT_EQ(o.send("Vanish"), 1);
  EXPECT_TRUE(SelfDestroyer::stillReadable);
  // The object is gone as soon as `send` returns, before any frame has run.
  EXPECT_EQ(engine.find("Doomed"), nullptr);
  frames(1);
  EXPECT_EQ(engine.objectCount(), 0u);
}

}  // namespace

namespace {
struct RunCounter {
  int n = 0;
};
// Reads the context while it is torn down: the context outlives every object.
class ContextReader : public ff::Component {
 public:
  // Points at a variable of the test, which must outlive the engine because the write happens
  // during its teardown.
  int* seen = nullptr;
  void onDestroy() override { *seen = engine().context<RunCounter>().n; }
};
}  // namespace

TEST(EngineContextTest, EachEngineStartsFreshAndOutlivesItsObjects) {
  ff::MemoryStore store;
  ff::NullAudio audio;
  int seen = -1;
  {
    // The engine is given pointers to the store and the audio, so both are declared before it and
    // outlive it.
    ff::Engine e({&store, &audio, {}, {}, 1});
    e.context<RunCounter>().n = 7;
    // The context is made once per type and engine; later calls return the same object.
    EXPECT_EQ(&e.context<RunCounter>(), &e.context<RunCounter>());
    e.create("Reader").add<ContextReader>().seen = &seen;
  }
  // -1 would mean that onDestroy did not run, and 0 that it met a fresh context instead of the one
  // set above.
  EXPECT_EQ(seen, 7);
  ff::Engine again({&store, &audio, {}, {}, 1});
  EXPECT_EQ(again.context<RunCounter>().n, 0);
}

TEST(EngineContextTest, ScenesAndOperationNamesBelongToOneEngine) {
  ff::MemoryStore store;
  ff::NullAudio audio;
  {
    ff::Engine e({&store, &audio, {}, {}, 1});
    e.registerScene("FieldScene", &setupFieldScene);
    e.create("Answers").add<Receiver>();
    EXPECT_TRUE(e.hasScene("FieldScene"));
    EXPECT_EQ(e.sceneNames(), std::vector<std::string>{"FieldScene"});
    EXPECT_TRUE(e.knownOperation("Ping"));
  }
  // Same store and audio, new engine: scenes must be registered again, and an operation name is
  // known only once a component offering it has been added, even though the component's table is
  // static.
  ff::Engine again({&store, &audio, {}, {}, 1});
  EXPECT_FALSE(again.hasScene("FieldScene"));
  EXPECT_TRUE(again.sceneNames().empty());
  EXPECT_FALSE(again.knownOperation("Ping"));
  EXPECT_THROW(again.loadScene("FieldScene"), std::invalid_argument);
}
