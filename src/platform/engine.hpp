#pragma once
// The scene engine: objects with components, scenes by name, the frame, time, routines,
// named operations, hit tests and the services the game reaches through it.
//
// Contract for components (see docs/ARCHITECTURE.md):
//  - awake()     once, when the component first comes alive on an active object
//  - onEnable()  / onDisable() whenever its object becomes shown / hidden in the hierarchy
//  - start()     once, before the first update() in which it is active
//  - update(dt)  every frame while active, dt in seconds of scaled time; state changes belong here
//  - onPause(paused), onQuit()  application events
//  - onDestroy() when the component or its object is destroyed (at the end of the frame)
// Game code never reads the wall clock: all timing comes from dt or from routines.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine_slot.hpp"
#include "platform/keys.hpp"
#include "platform/math.hpp"
#include "platform/op.hpp"
#include "platform/random.hpp"
#include "platform/routine.hpp"
#include "platform/services.hpp"

namespace ff {

class Engine;
class Object;
class Renderer;
class TextMetrics;
class Collider;
struct DrawList;

// World objects live in the camera's world (units, y up); UI objects in the 720 x 1280
// reference layout (pixels, origin top left, y down) scaled to the window.
enum class Layer : std::uint8_t { World, UI };

inline constexpr float kRefWidth = 720;
inline constexpr float kRefHeight = 1280;

enum class PointerEvent { Press, Release, Click, DoubleClick, HoverIn, HoverOut };

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Engine& engine() const { return *engine_; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  // Components that do not override update are dropped from the frame's update list the first
  // time it runs, so a scene of many plain widgets costs nothing per frame for them.
  virtual void update(float /*dt*/) { updates_ = false; }
  virtual void onPause(bool /*paused*/) {}
  virtual void onQuit() {}
  virtual void onDestroy() {}
  // Pointer events on this component's object (it needs a Collider to be hit).
  virtual void onPointer(PointerEvent /*event*/) {}
  // A collider of this object began to touch another.
  virtual void onContact(Collider& /*other*/) {}
  // Widgets add what they draw; only components that draw override this.
  virtual void draw(DrawList& /*list*/) const {}
  // Brings deferred looks up to date before a frame is collected; called only for components that
  // asked with Engine::poseBeforeDraw, and only while they are active.
  virtual void pose() {}
  virtual bool draws() const { return false; }
  // The named operations this component answers to.
  virtual std::span<const OpEntry> ops() const { return {}; }

  // A disabled component gets no updates and answers no named operations.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool activeAndEnabled() const;
  bool started() const { return started_; }
  // Whether it is on an object yet (add<T>() attaches it).
  bool attached() const { return engine_ != nullptr; }

  // Leaves the frame's updates until wakeUpdates(), e.g. while all it would do is keep a clock
  // that can be read when needed.
  void restUpdates() { resting_ = true; }
  void wakeUpdates();

  // Runs the routine at once up to its first wait; it then belongs to this component.
  void startRoutine(Routine routine);
  void stopRoutines();

 private:
  friend class Engine;
  friend class Object;
  Object* object_ = nullptr;
  Engine* engine_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has been called and onDisable not yet
  bool destroyed_ = false;
  bool updates_ = true;       // false once the base update has run: nothing to update
  bool listed_ = false;       // in the engine's update list
  bool resting_ = false;      // out of the updates by its own wish (restUpdates)
  bool startListed_ = false;  // in the engine's list of those alive and waiting to start
  std::uint64_t order_ = 0;   // creation order, which is update order
};

using ObjectId = std::uint64_t;

class Object {
 public:
  std::string name;
  std::string tag;
  Vec2 position;       // local, relative to the parent
  Vec2 scale{1, 1};    // local
  float rotation = 0;  // degrees, applied to this object's own drawing
  float alpha = 1;     // multiplies the alpha of everything drawn at and below this object
  Layer layer = Layer::World;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return hierarchyActive_; }
  void setActive(bool active);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void setParent(Object* parent);
  // A child by name, or a path of names below this object ("Bar_Hp", "Slot/Bar_Hp").
  Object* find(std::string_view path) const;
  std::string path() const;

  Vec2 worldPosition() const;
  // Position and scale in the world together, in one walk up the parents.
  void worldTransform(Vec2& position, Vec2& scale) const;
  Vec2 worldScale() const;
  float worldAlpha() const;
  void setWorldPosition(Vec2 p);
  // Sets the world position to to(the world position now), walking up the parents once.
  template <class F>
  void moveInWorld(F&& to) {
    if (!parent_) {
      position = to(position);
      return;
    }
    Vec2 base, s;
    parent_->worldTransform(base, s);
    setWorldPositionUnder(to(base + position * s), base, s);
  }

  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component of this object that has it (and, with
  // includeChildren, on every object below). Returns how many components answered.
  int send(std::string_view op, const OpArg& arg = {}, bool includeChildren = false);
  // As send(), for receivers that must be there: throws std::logic_error when nothing answered.
  int sendRequired(std::string_view op, const OpArg& arg = {}, bool includeChildren = false);

  // Destroyed at the end of the frame, with its children (outside a frame: at once, unless a
  // named operation is being delivered, when it waits for the next frame's end).
  void destroy();
  bool destroyed() const { return destroyed_; }
  // Survives scene loads (with its children).
  void keepAlive() { keepAlive_ = true; }
  bool keptAlive() const { return keepAlive_; }

 private:
  friend class Engine;
  friend class Component;
  Object(Engine& engine, ObjectId id) : engine_(&engine), id_(id) {}
  void attach(std::unique_ptr<Component> c);
  // The local position that puts this object at p under a parent at base with scale s.
  void setWorldPositionUnder(Vec2 p, Vec2 base, Vec2 s) {
    position = {s.x != 0 ? (p.x - base.x) / s.x : 0, s.y != 0 ? (p.y - base.y) / s.y : 0};
  }

  Engine* engine_;
  ObjectId id_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool keepAlive_ = false;
  bool hierarchyActive_ = true;  // active here and in every parent, and not destroyed (kept current)
};

// Shows or hides an object a scene may leave out (null does nothing); setting the state it
// already has changes nothing.
inline void show(Object* o, bool on) {
  if (o) o->setActive(on);
}

// A reference to an object that notices when the object is gone.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* o) : id_(o ? o->id() : 0) {}  // NOLINT: implicit on purpose
  Object* get() const;
  explicit operator bool() const { return get() != nullptr; }
  Object* operator->() const { return get(); }

 private:
  ObjectId id_ = 0;
};

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame (capped by the runner)
  float timeScale = 1;          // 0 freezes everything scaled
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start
  std::uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool vsync = false;
  bool screenNeverSleeps = false;
};

// The orthographic world camera: halfHeight world units from the centre to the top edge.
struct Camera {
  Vec2 position;
  float halfHeight = 5;
  float pixelsPerUnit() const { return (kRefHeight * 0.5f) / halfHeight; }
  Vec2 worldToRef(Vec2 w) const {
    const float k = pixelsPerUnit();
    return {kRefWidth * 0.5f + (w.x - position.x) * k, kRefHeight * 0.5f - (w.y - position.y) * k};
  }
  Vec2 refToWorld(Vec2 r) const {
    const float k = pixelsPerUnit();
    return {position.x + (r.x - kRefWidth * 0.5f) / k, position.y - (r.y - kRefHeight * 0.5f) / k};
  }
};

// Input as the game reads it each frame. Positions are in reference UI coordinates.
struct Input {
  bool pressed = false;   // the pointer went down this frame
  bool released = false;  // the pointer went up this frame
  bool held = false;
  bool overUi = false;  // the current press began on a UI collider
  Vec2 position;
  bool backPressed = false;  // the device's back key (Escape, Backspace)
  KeySet keys = 0;           // the game's other keys pressed this frame
  bool keyPressed(Key k) const { return (keys & keyBit(k)) != 0; }
  // Text entry, only while a text field asks for it (Engine::setTextInput): the UTF-8 text
  // typed this frame, how many characters were erased, and whether Enter went down.
  std::string typed;
  int erased = 0;
  bool entered = false;
};

using SceneSetup = void (*)(Engine&);

namespace detail {
// Each type used with Engine::context gets a small index of its own, the first time it is used.
std::size_t nextContextSlot();
template <class T>
std::size_t contextSlot() {
  static const std::size_t slot = nextContextSlot();
  return slot;
}
}  // namespace detail
// A template to copy into the scene: builds the object's components and children.
using Template = std::function<void(Object&)>;

class Engine {
 public:
  struct Config {
    PrefStore* prefs = nullptr;
    AudioPlayer* audio = nullptr;
    DeviceInfo device;
    std::string dataDir;
    std::uint64_t seed = 0x5eed;
  };

  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running on this thread; game code reaches services through it. A new
  // engine becomes the current one of the thread that makes it, and at its end gives back the one
  // it was made inside (when that still lives); the frame, scene loads, drawing and the engine's
  // end make their engine current while they run. An engine is current on one thread at a time;
  // two engines may run at once on two threads.
  static Engine& current();
  static bool exists();
  // Makes another engine the running one of this thread until it closes (a run played inside
  // this one, such as the catch-up for the time away), then puts the one before back. Each
  // engine's slots (platform/engine_slot.hpp) go with it.
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* before_;
  };

  // Scenes -------------------------------------------------------------------------------
  // Each engine knows only the scenes registered with it (scenes::registerAll gives the game's).
  void registerScene(std::string name, SceneSetup setup);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Requested during a frame it takes effect at the end of that frame; outside a frame, at once.
  void loadScene(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  const std::string& pendingScene() const { return pendingScene_; }

  // Objects ------------------------------------------------------------------------------
  Object& create(std::string name, Object* parent = nullptr);
  Object& createUI(std::string name, Object* parent = nullptr);
  Object& instantiate(const Template& tmpl, Vec2 localPosition, Object* parent, std::string name = {});
  // A root object by name, or a path from a root ("PLAYEROB_2/Bar_Hp").
  Object* find(std::string_view path) const;
  Object* byId(ObjectId id) const;
  const std::vector<Object*>& roots() const { return roots_; }
  template <class T>
  T* findComponent() const {
    for (auto* c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  std::size_t objectCount() const { return objects_.size(); }

  // Named operations ----------------------------------------------------------------------
  // Whether a component of this run has listed the operation in its ops(); relays that name an
  // operation no component registers are reported.
  bool knownOperation(std::string_view name) const;

  // Frame ---------------------------------------------------------------------------------
  void tick(float unscaledDt);
  // Collects what every widget draws and hands it to the renderer, which labels measure with meanwhile.
  void draw(Renderer& renderer);
  // Has pose() called before every frame drawn from now on, while the component lives.
  void poseBeforeDraw(Component& c) { posers_.push_back(&c); }
  // What labels measure their texts with: the renderer while a frame is collected, else the one
  // set here (the frontend's renderer), else estimates from the letters' usual widths.
  TextMetrics& textMetrics();
  void setTextMetrics(TextMetrics* metrics) { metrics_ = metrics; }
  void pause(bool paused);
  void quit();
  bool quitRequested() const { return quitRequested_; }
  bool inFrame() const { return inFrame_; }

  // Input, fed by the backends before tick().
  void pointerDown(Vec2 refPos);
  void pointerUp(Vec2 refPos);
  void pointerMove(Vec2 refPos);
  void backKey();
  void keyPress(Key key);
  // Text entry: a text field turns it on while it has the focus. Meanwhile the backends send
  // typed text, Backspace erases (Escape stays the back key) and Enter confirms.
  void setTextInput(bool on) { textInput_ = on; }
  bool textInput() const { return textInput_; }
  void typeText(std::string_view utf8);
  void eraseKey() { ++erasedQueued_; }
  void enterKey() { enterQueued_ = true; }
  // Topmost collider under a point (world units for World, reference pixels for UI).
  Collider* hitTest(Layer layer, Vec2 point, std::string_view tag = {}) const;
  // A tap at a reference point: UI colliders first, then the world.
  Collider* hitTestRef(Vec2 refPos) const;

  // Per-run state of the game's own, one T per engine: made on first use (T must be default
  // constructible), destroyed with the engine after every object, so a second run in the same
  // process (a test, a replay) starts from fresh state.
  template <class T>
  T& context() {
    const std::size_t slot = detail::contextSlot<T>();
    if (slot >= contexts_.size()) contexts_.resize(slot + 1);
    auto& held = contexts_[slot];
    if (!held) {
      held = std::shared_ptr<void>(std::make_shared<T>());
      contextOrder_.push_back(held);
    }
    return *static_cast<T*>(held.get());
  }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Camera& camera() { return camera_; }
  const Input& input() const { return input_; }
  Random& random() { return random_; }
  // A second stream of the same seed for what only sounds different (the jitter of a clip played
  // twice at once): what the player hears never moves the game's own draws.
  Random& soundRandom() { return soundRandom_; }
  PrefStore& prefs() { return *config_.prefs; }
  AudioPlayer& audio() { return *config_.audio; }
  DeviceInfo& device() { return config_.device; }
  const std::string& dataDir() const { return config_.dataDir; }
  Color clearColor = Color::rgb(0x101418);

  // Internal: routines and components (used by Component and Object).
  void addRoutine(Component& owner, Routine::Handle h);
  void stopRoutines(Component& owner);
  std::size_t routineCount() const;
  void noteOperation(std::string_view name);
  // A collider that asked for contacts; the contact scan looks only at these.
  void listContactReporter(Collider& c);

 private:
  friend class Object;
  friend class Component;
  struct Scheduled {
    Component* owner;
    Routine::Handle handle;
    bool dead = false;
    // The promise's wait, copied here as it suspends: the frame's check reads this list only.
    WaitKind waitKind = WaitKind::None;
    double resumeAt = 0;
    std::uint64_t suspendedFrame = 0;
  };
  struct Pointer {
    Vec2 pos;
    bool down = false;
    ObjectId pressed = 0;
    ObjectId hovered = 0;
    double lastClickTime = -10;
    ObjectId lastClickObject = 0;
  };

  // Makes `engine` (or none) current on this thread: the slots' cells go back into the engine
  // that was and the new one's come in.
  static void makeCurrent(Engine* engine);
  // Makes this engine current for a while when it is not, as CurrentScope does.
  class AsCurrent;

  Object& newObject(std::string name, Object* parent, Layer layer);
  void componentAttached(Component& c);
  void flushAwake();
  void announce(Object& o);
  void refreshActivity(Object& o);
  void announceLifecycle(Object& o);
  void resume(Scheduled& s);
  void runRoutines();
  void checkContacts();
  void endOfFrame();
  void destroyNow(Object& o);
  void performSceneLoad(const std::string& name);
  void sendPointer(ObjectId id, PointerEvent e);
  void handlePointerEvents();

  Config config_;
  TextMetrics* metrics_ = nullptr;
  Time time_;
  Camera camera_;
  Input input_;
  bool textInput_ = false;
  std::string typedQueued_;
  int erasedQueued_ = 0;
  bool enterQueued_ = false;
  Random random_;
  Random soundRandom_;
  std::map<std::string, SceneSetup, std::less<>> scenes_;
  std::set<std::string, std::less<>> operations_;                 // every name a component of this run answers to
  std::set<std::pair<const OpEntry*, std::size_t>> notedTables_;  // the ops() tables already in operations_
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::unordered_map<ObjectId, Object*> byId_;
  std::vector<Object*> roots_;
  std::vector<Component*> components_;          // creation order = update order
  std::vector<std::uint64_t> componentOrders_;  // their orders, side by side, for searches
  std::vector<std::uint64_t> objectIds_;        // the ids of objects_, side by side
  // The live components with an update of their own, in creation order. The frame's update loop
  // walks it by index; a component that comes alive during the loop is put in its place and the
  // cursor and end move with it, so it is updated this frame exactly when a full walk would.
  std::vector<Component*> updating_;
  std::size_t updateCursor_ = 0, updateEnd_ = 0;
  bool inUpdateLoop_ = false;
  std::uint64_t nextOrder_ = 0;
  bool startScan_ = false;  // a component came alive: one may be ready to start
  void listForUpdates(Component& c);
  std::vector<Component*> pendingAwake_;
  // What destroy() was called on since the frame's end, and what the end then destroys.
  std::vector<Object*> doomedTops_;
  std::vector<Object*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  std::vector<std::size_t> removeAt_;  // the frame's end's places to remove, kept between frames
  // The components alive and not started yet, in creation order: the start pass reads only
  // these, not every hidden one that has never started. A component that comes alive during the
  // pass goes into its place, and the cursor moves with it, as in the update loop.
  std::vector<Component*> starting_;
  std::size_t startCursor_ = 0;
  bool inStartPass_ = false;
  void listForStart(Component& c);
  int batchDepth_ = 0;
  std::vector<Scheduled> routines_;
  bool routinesDied_ = false;  // some entry of routines_ is dead and waits to be erased
  Routine::Handle running_{};
  ObjectId nextId_ = 1;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool destroyPending_ = false;
  struct PointerQueue {
    enum Kind { Down, Up, Move } kind;
    Vec2 pos;
  };
  std::vector<PointerQueue> pointerQueue_;
  bool backQueued_ = false;
  KeySet keysQueued_ = 0;
  Pointer pointer_;
  std::vector<std::pair<const Collider*, const Collider*>> contacts_;
  std::vector<std::pair<const Collider*, const Collider*>> contactsNow_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> reporters_;  // colliders that have asked for contacts at some time
  std::vector<Component*> posers_;
  std::vector<std::pair<Collider*, Box>> contactLive_;
  bool loadingScene_ = false;
  int dispatchDepth_ = 0;  // named operations being delivered right now
  std::unique_ptr<DrawList> drawList_;
  std::array<std::uint64_t, kMaxEngineSlots> parked_{};  // the slots' values while another engine is current
  std::atomic<bool> held_{false};                        // current on some thread
  std::uint64_t serial_ = 0;                             // one per engine of the process
  Engine* madeInside_ = nullptr;                         // the engine current when this one was made
  std::uint64_t madeInsideSerial_ = 0;
  std::vector<std::shared_ptr<void>> contexts_;      // by slot
  std::vector<std::shared_ptr<void>> contextOrder_;  // in creation order, released in reverse
};

}  // namespace ff
