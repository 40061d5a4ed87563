/*
 * Runs the object tree of a game: it builds scenes, wakes components, passes them input, time and
 * contacts, and draws them. tick() is one frame in fixed order: input, first starts, updates,
 * routines, contacts, then endOfFrame(), where destroyed objects are freed and a requested scene
 * is loaded. Hooks may create, hide or destroy things at nearly any point, so destroying first
 * only marks, and the lists being walked are corrected or trimmed afterwards. One engine at a time
 * is current on a thread; makeCurrent() swaps the per-engine variables when that changes.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/draw.hpp"
#include "platform/log.hpp"
#include "platform/widgets.hpp"

namespace ff {

namespace {
thread_local Engine* t_current = nullptr;

// Every engine slot of the program, noted as it starts; read-only once noted.
struct SlotEntry {
  // Called afresh at each switch to get the variable's address, rather than keeping one address
  // for all threads.
  EngineSlot::Cell cell;
  std::size_t size;
  std::uint64_t initial;
};
SlotEntry g_slots[kMaxEngineSlots];
std::atomic<std::size_t> g_slotCount{0};
std::mutex g_slotNoting;

// The engines alive, each with the serial it was given, so an engine's end can tell whether the
// one it was made inside still lives (and is not another at the same address).
std::mutex g_liveLock;
std::vector<std::pair<const Engine*, std::uint64_t>> g_live;
std::uint64_t g_nextSerial = 0;

// Scene setups and template copies build whole trees before anything in them wakes up,
// so that fields set after add<T>() are in place when awake() runs.
struct BatchScope {
  // Scopes nest by counting, so a template used inside a scene setup wakes nothing until the
  // outermost one has ended.
  explicit BatchScope(int& depth) : depth_(depth) { ++depth_; }
  ~BatchScope() { --depth_; }
  int& depth_;
};

// Slack for waits, as a sum of many frame times can fall a hair short of the deadline and would
// cost one more frame.
constexpr double kTimeEpsilon = 1e-9;
constexpr double kDoubleClickSeconds = 0.35;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Component

bool Component::activeAndEnabled() const { return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While a tree is being built nothing is announced here; flushAwake() reads the flag when it
  // reaches the new component.
  if (engine_ && engine_->batchDepth_ == 0) engine_->announce(*object_);
}

void Component::startRoutine(Routine routine) {
  // Ownership of the coroutine passes to this call: it is either destroyed below or kept in the
  // engine's routine list.
  auto h = routine.release();
  if (!h) return;
  if (!activeAndEnabled()) {
    h.destroy();
    log::warn("a routine was started on the hidden object \"", object_->name, "\"; it does not run");
    return;
  }
  engine_->addRoutine(*this, h);
}

void Component::stopRoutines() { engine_->stopRoutines(*this); }

void Component::wakeUpdates() {
  // A resting component drops out of the update list during tick(). A live one is listed again
  // here; one that is hidden now is listed by announceLifecycle() when it comes alive.
  if (!resting_) return;
  resting_ = false;
  if (live_ && engine_) engine_->listForUpdates(*this);
}

// ---------------------------------------------------------------------------------------------
// Object

void Object::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  engine_->announce(*this);
}

void Object::setParent(Object* parent) {
  if (parent == parent_) return;
  // Roots have no parent and are held in the engine's own list, so a null parent on either side
  // means that list. The object goes to the end of its new siblings, and its position stays as it
  // was, now relative to the new parent.
  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  from.erase(std::remove(from.begin(), from.end(), this), from.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : engine_->roots_).push_back(this);
  // Destroyed and moved out of the subtree it was destroyed with: the frame's end must still reach it.
  if (destroyed_ && engine_->byId_.count(id_)) engine_->doomedTops_.push_back(this);
  if (parent_) layer = parent_->layer;
  engine_->announce(*this);
}

Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    // Each step looks only at direct children: "panel/icon" takes the first living child "panel",
    // then its child "icon". There is no going back to a second "panel" when the first has no
    // "icon". An empty path gives this object.
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* c : at->children_)
      if (!c->destroyed_ && c->name == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::path() const {
  std::string p = name;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

void Object::worldTransform(Vec2& p, Vec2& s) const {
  if (!parent_) {
    p = position;
    s = scale;
    return;
  }
  Vec2 pp, ps;
  parent_->worldTransform(pp, ps);
  // The parent's scale stretches the local offset: under a parent at (100, 50) with scale 2, a
  // child at (10, 0) lies at (120, 50), and its own scale is multiplied by 2.
  p = pp + position * ps;
  s = ps * scale;
}

Vec2 Object::worldPosition() const {
  if (!parent_) return position;
  Vec2 pp, ps;
  parent_->worldTransform(pp, ps);
  return pp + position * ps;
}

Vec2 Object::worldScale() const { return parent_ ? parent_->worldScale() * scale : scale; }

float Object::worldAlpha() const { return parent_ ? parent_->worldAlpha() * alpha : alpha; }

void Object::setWorldPosition(Vec2 p) {
  if (!parent_) {
    position = p;
    return;
  }
  Vec2 base, s;
  parent_->worldTransform(base, s);
  setWorldPositionUnder(p, base, s);
}

void Object::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // Both links must be set before componentAttached(), which may run awake() before it returns.
  ref.object_ = this;
  ref.engine_ = engine_;
  components_.push_back(std::move(c));
  engine_->componentAttached(ref);
}

int Object::send(std::string_view op, const OpArg& arg, bool includeChildren) {
  // Anything destroyed or loaded by an operation waits until the call is over.
  struct Dispatch {
    int& depth;
    explicit Dispatch(int& d) : depth(d) { ++depth; }
    ~Dispatch() { --depth; }
  } dispatch(engine_->dispatchDepth_);
  // Counts the entries that were called, over all components and, if asked, the whole subtree. A
  // wrong kind of argument is logged and not counted.
  int answered = 0;
  // Indexes, not iterators: an operation may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_ || !c.enabled_) continue;
    for (const OpEntry& e : c.ops()) {
      if (e.name != op) continue;
      // An operation declared without an argument accepts a call that carries one; the others need
      // the exact kind.
      if (e.kind != ArgKind::None && e.kind != kindOf(arg)) {
        log::warn("operation ", op, " on \"", path(), "\" was sent the wrong kind of argument; ignored");
        continue;
      }
      e.call(c, arg);
      ++answered;
    }
  }
  if (includeChildren) {
    // Objects destroyed meanwhile are only marked while the dispatch is open, so the pointers in
    // this copy still lead to objects whose mark can be read.
    const auto kids = children_;  // an operation may reparent or destroy
    for (Object* ch : kids)
      if (!ch->destroyed_) answered += ch->send(op, arg, true);
  }
  return answered;
}

int Object::sendRequired(std::string_view op, const OpArg& arg, bool includeChildren) {
  const int answered = send(op, arg, includeChildren);
  // For callers to whom silence is a mistake: a message nobody answered becomes an exception
  // naming the object's path.
  if (answered == 0) throw std::logic_error("\"" + path() + "\" has no component answering " + std::string(op));
  return answered;
}

void Object::destroy() {
  if (destroyed_) return;
  // Hide first so components hear onDisable and routines end, then mark the whole subtree.
  struct Mark {
    static void subtree(Object& o) {
      o.destroyed_ = true;
      for (Object* ch : o.children_) subtree(*ch);
    }
  };
  // The marks come before the announcement because refreshActivity() reads them: announce() then
  // finds the subtree inactive, calls onDisable and ends its routines.
  Mark::subtree(*this);
  engine_->doomedTops_.push_back(this);
  engine_->announce(*this);
  engine_->destroyPending_ = true;
  // Outside a frame and any send() the removal happens right here, so the object may be freed
  // before destroy() returns and must not be touched by the caller afterwards.
  if (!engine_->inFrame_ && engine_->dispatchDepth_ == 0) engine_->endOfFrame();
}

// Looks the id up in the thread's current engine each time, so a reference to something destroyed
// gives null instead of a dangling pointer. Id 0 means no object.
Object* ObjectRef::get() const { return id_ && t_current ? t_current->byId(id_) : nullptr; }

// ---------------------------------------------------------------------------------------------
// Engine slots and the current engine

EngineSlot::EngineSlot(Cell cell, std::size_t size) {
  // The lock orders slots being noted at the same time; readers take no lock and rely on the count
  // alone.
  std::lock_guard lock(g_slotNoting);
  index_ = g_slotCount.load(std::memory_order_relaxed);
  if (index_ >= kMaxEngineSlots) {
    log::error("more than ", kMaxEngineSlots, " engine slots");
    std::abort();
  }
  SlotEntry& e = g_slots[index_];
  e.cell = cell;
  e.size = size;
  // Cleared first because the variable may be smaller than the eight bytes kept for it.
  e.initial = 0;
  std::memcpy(&e.initial, cell(), size);  // the member's initializer, as no engine has run yet
  // Published last, with release order, so a reader that sees the new count also sees the finished
  // entry.
  g_slotCount.store(index_ + 1, std::memory_order_release);
}

void Engine::makeCurrent(Engine* engine) {
  Engine* was = t_current;
  if (was == engine) return;
  // Claimed before anything is copied: if another thread holds the engine, the exception leaves
  // this thread's engine and its variables as they were.
  if (engine && engine->held_.exchange(true, std::memory_order_acq_rel))
    throw std::logic_error("the engine is already running on another thread");
  const std::size_t n = g_slotCount.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < n; ++i) {
    const SlotEntry& s = g_slots[i];
    void* cell = s.cell();
    // With A running and B taking over, the variable's value goes to A's parked copy and B's
    // parked copy goes into the variable. Without an old engine nothing is saved; without a new
    // one the variable returns to its initial value.
    if (was) std::memcpy(&was->parked_[i], cell, s.size);
    std::memcpy(cell, engine ? &engine->parked_[i] : &s.initial, s.size);
  }
  // Given up only once all its values are parked, so a thread that claims it next reads complete
  // copies.
  if (was) was->held_.store(false, std::memory_order_release);
  t_current = engine;
}

// Makes an engine current for a block and puts the former one back on every way out, exceptions
// included. If the engine is current already, neither end does anything, which keeps nested calls
// cheap.
class Engine::AsCurrent {
 public:
  explicit AsCurrent(Engine& engine) : before_(t_current), switched_(before_ != &engine) {
    if (switched_) makeCurrent(&engine);
  }
  ~AsCurrent() {
    if (switched_) makeCurrent(before_);
  }
  AsCurrent(const AsCurrent&) = delete;
  AsCurrent& operator=(const AsCurrent&) = delete;

 private:
  Engine* before_;
  bool switched_;
};

Engine& Engine::current() {
  if (!t_current) throw std::logic_error("no engine is running");
  return *t_current;
}
bool Engine::exists() { return t_current != nullptr; }

// The earlier engine is noted before the switch and returns when the scope ends; it may be none.
Engine::CurrentScope::CurrentScope(Engine& engine) : before_(t_current) { makeCurrent(&engine); }
Engine::CurrentScope::~CurrentScope() { makeCurrent(before_); }

// ---------------------------------------------------------------------------------------------
// Engine: construction, scenes, objects

Engine::Engine(Config config)
    : config_(std::move(config)),
      random_(config_.seed),
      soundRandom_(config_.seed ^ 0x9e3779b97f4a7c15ull),
      drawList_(std::make_unique<DrawList>()) {
  if (!config_.prefs || !config_.audio)
    throw std::invalid_argument("the engine needs a preference store and an audio player");
  const std::size_t n = g_slotCount.load(std::memory_order_acquire);
  // A new engine starts from the initial values, not from those of an engine that happens to be
  // running.
  for (std::size_t i = 0; i < n; ++i) parked_[i] = g_slots[i].initial;
  {
    std::lock_guard lock(g_liveLock);
    // Serials start at 1, which leaves 0 for an engine made outside any other.
    serial_ = ++g_nextSerial;
    g_live.emplace_back(this, serial_);
  }
  madeInside_ = t_current;
  madeInsideSerial_ = t_current ? t_current->serial_ : 0;
  // The new engine stays current on this thread after construction, so what follows runs in it
  // without a scope.
  makeCurrent(this);
}

Engine::~Engine() {
  // Torn down as the current engine, so what its components clear is its own. Then the thread
  // has the engine it had; when that was this one, the engine it was made inside, if that still
  // lives, else none.
  Engine* before = t_current;
  {
    std::lock_guard lock(g_liveLock);
    g_live.erase(std::find(g_live.begin(), g_live.end(), std::make_pair(static_cast<const Engine*>(this), serial_)));
    if (before == this) {
      // The outer engine may be gone, so its pointer is first compared, together with its serial,
      // with the list of living ones and only then followed.
      const bool lives = madeInside_ && std::find(g_live.begin(), g_live.end(),
                                                  std::make_pair(static_cast<const Engine*>(madeInside_),
                                                                 madeInsideSerial_)) != g_live.end();
      before = lives && !madeInside_->held_.load() ? madeInside_ : nullptr;
    }
  }
  makeCurrent(this);
  // Components may still reach the engine while they are torn down.
  for (auto& s : routines_)
    if (s.handle) s.handle.destroy();
  // The coroutines were destroyed just above, while the components they belong to still existed.
  routines_.clear();
  for (Object* r : std::vector<Object*>(roots_)) r->destroyed_ = true;
  for (auto& o : objects_)
    for (auto& c : o->components_) {
      // Runs object by object in creation order, unlike destroyNow(), which takes children before
      // their parent.
      if (!c->destroyed_) c->onDestroy();
      c->destroyed_ = true;
    }
  // The lists of plain pointers are emptied before objects_ frees what they point to.
  components_.clear();
  componentOrders_.clear();
  updating_.clear();
  objects_.clear();
  objectIds_.clear();
  // Contexts go after all objects, so a component's destructor still finds them. contextOrder_ is
  // then emptied from the back, last entry first.
  contexts_.clear();
  while (!contextOrder_.empty()) contextOrder_.pop_back();
  makeCurrent(before);
}

std::size_t detail::nextContextSlot() {
  static std::atomic<std::size_t> next{0};
  // Relaxed order is enough, as nothing but the uniqueness of the number matters.
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Registering a name again replaces its setup.
void Engine::registerScene(std::string name, SceneSetup setup) { scenes_[std::move(name)] = setup; }
bool Engine::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }
std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : scenes_) out.push_back(n);
  return out;
}

void Engine::loadScene(std::string_view name) {
  if (!hasScene(name)) throw std::invalid_argument("unknown scene \"" + std::string(name) + "\"");
  // Only one request is kept: a second call before the load runs replaces the first. The load runs
  // at once if no frame, load or send() is under way, otherwise at the next endOfFrame().
  pendingScene_ = std::string(name);
  if (!inFrame_ && !loadingScene_ && dispatchDepth_ == 0) endOfFrame();
}

void Engine::performSceneLoad(const std::string& name) {
  // A load asked for while this one runs (a setup or an awake that moves on at once) waits
  // for it to finish; endOfFrame() then takes it.
  loadingScene_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loadingScene_};
  const bool wasInFrame = std::exchange(inFrame_, true);  // destroy() must not end the frame itself
  // Works on a copy, since onDisable hooks may change the list of roots. Roots marked to be kept
  // survive with everything below them.
  for (Object* r : std::vector<Object*>(roots_))
    if (!r->keepAlive_ && !r->destroyed_) r->destroy();
  destroyPending_ = true;
  // Clears the old scene fully before the new one is built. As loadingScene_ is set, this inner
  // call does not start another load.
  endOfFrame();
  inFrame_ = wasInFrame;
  sceneName_ = name;
  const SceneSetup setup = scenes_.find(name)->second;
  {
    // The batch ends before flushAwake(), so the first awake() already finds the whole scene
    // built.
    BatchScope batch(batchDepth_);
    setup(*this);
  }
  flushAwake();
}

Object& Engine::newObject(std::string name, Object* parent, Layer layer) {
  auto o = std::unique_ptr<Object>(new Object(*this, nextId_++));
  Object& ref = *o;
  ref.name = std::move(name);
  ref.layer = parent ? parent->layer : layer;
  ref.parent_ = parent;
  // Taken from the parent at birth, so activity reads correctly even before the first
  // announcement.
  ref.hierarchyActive_ = !parent || parent->hierarchyActive_;
  (parent ? parent->children_ : roots_).push_back(&ref);
  byId_[ref.id_] = &ref;
  objects_.push_back(std::move(o));
  // Ids only rise, so this list is sorted by itself; removeKeyed() depends on that and on both
  // lists keeping the same positions.
  objectIds_.push_back(ref.id_);
  return ref;
}

Object& Engine::create(std::string name, Object* parent) { return newObject(std::move(name), parent, Layer::World); }
Object& Engine::createUI(std::string name, Object* parent) { return newObject(std::move(name), parent, Layer::UI); }

Object& Engine::instantiate(const Template& tmpl, Vec2 localPosition, Object* parent, std::string name) {
  Object* made = nullptr;
  {
    BatchScope batch(batchDepth_);
    made = &newObject(std::move(name), parent, Layer::World);
    made->position = localPosition;
    // An empty template is allowed and gives a bare object.
    if (tmpl) tmpl(*made);
  }
  // Inside another batch the waking is left to whoever opened the outermost one.
  if (batchDepth_ == 0) flushAwake();
  return *made;
}

Object* Engine::find(std::string_view path) const {
  // For "menu/play" the start is the root "menu", or failing that the first living object of that
  // name, and "play" is sought among its children. Once a start is found, a missing rest gives
  // null; no other "menu" is tried.
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  Object* start = nullptr;
  for (Object* r : roots_)
    if (!r->destroyed_ && r->name == first) {
      start = r;
      break;
    }
  if (!start) {
    // Not a root: the first object of that name anywhere, in creation order.
    for (auto& o : objects_)
      if (!o->destroyed_ && o->name == first) {
        start = o.get();
        break;
      }
  }
  if (!start) return nullptr;
  return rest.empty() ? start : start->find(rest);
}

Object* Engine::byId(ObjectId id) const {
  auto it = byId_.find(id);
  // A destroyed object is hidden from lookups at once, even though it stays in the map until the
  // frame ends.
  return it == byId_.end() || it->second->destroyed_ ? nullptr : it->second;
}

bool Engine::knownOperation(std::string_view name) const { return operations_.count(name) != 0; }
void Engine::noteOperation(std::string_view name) {
  if (!knownOperation(name)) operations_.emplace(name);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::listForUpdates(Component& c) {
  // A component is listed at most once, and not while it rests or has nothing to update.
  if (c.listed_ || !c.updates_ || c.resting_) return;
  c.listed_ = true;
  // Sorted by attach order, so one that was hidden and shown again returns to its old place
  // instead of the end.
  const auto at = std::upper_bound(updating_.begin(), updating_.end(), c.order_,
                                   [](std::uint64_t order, const Component* x) { return order < x->order_; });
  const auto pos = static_cast<std::size_t>(at - updating_.begin());
  updating_.insert(at, &c);
  if (!inUpdateLoop_) return;
  // Keeps a running pass on course. With the cursor at 3 and the end at 8, an insertion at 2
  // shifts the component being updated to 4, so both numbers grow and it is not updated twice; the
  // new one waits for the next frame. An insertion at 5 moves only the end, and the pass still
  // reaches it.
  if (pos <= updateCursor_) {
    ++updateCursor_;
    ++updateEnd_;
  } else if (pos <= updateEnd_) {
    ++updateEnd_;
  }
}

void Engine::listForStart(Component& c) {
  // start() runs once in a component's life, so one that has started is not listed again.
  if (c.startListed_ || c.started_) return;
  c.startListed_ = true;
  const auto at = std::upper_bound(starting_.begin(), starting_.end(), c.order_,
                                   [](std::uint64_t order, const Component* x) { return order < x->order_; });
  const auto pos = static_cast<std::size_t>(at - starting_.begin());
  starting_.insert(at, &c);
  // The entry being started has moved up by one; without this step the loop would visit it again.
  if (inStartPass_ && pos <= startCursor_) ++startCursor_;
}

void Engine::componentAttached(Component& c) {
  components_.push_back(&c);
  c.order_ = nextOrder_++;
  // Kept in step with components_, position by position, so that removal can search the numbers
  // without reading the components.
  componentOrders_.push_back(c.order_);
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    colliders_.push_back(col);
    if (col->reportsContacts) listContactReporter(*col);
  }
  // Operation tables are static, one per kind of component: each is read once.
  const auto ops = c.ops();
  // A table is recognised by its address and length; the insertion fails for one already read, and
  // its names are not gone through again.
  if (!ops.empty() && notedTables_.emplace(ops.data(), ops.size()).second)
    for (const OpEntry& e : ops) noteOperation(e.name);
  pendingAwake_.push_back(&c);
  // Outside a batch awake() runs before the component is handed to the caller, so fields set after
  // that come too late for it.
  if (batchDepth_ == 0) flushAwake();
}

void Engine::flushAwake() {
  if (t_current != this) [[unlikely]] {
    AsCurrent running(*this);
    return flushAwake();
  }
  // Awaking may add components; take them in the same pass.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    // Announces the whole object, which may come up once per component; the awoken_ and live_
    // flags make repeats harmless. An awake() that adds a component flushes from inside: that
    // inner call works through the full list and empties it, which ends this loop.
    Component* c = pendingAwake_[i];
    if (!c->destroyed_) announce(*c->object_);
  }
  pendingAwake_.clear();
}

// Brings every component at and below o in line with its activity: awake and onEnable when it
// comes alive, onDisable (and the end of its routines) when it is hidden or destroyed.
// Recomputes the cached activity of o and everything below it.
void Engine::refreshActivity(Object& o) {
  // The parent's cached value is used as it stands, so the walk must go from the top down.
  o.hierarchyActive_ = o.active_ && !o.destroyed_ && (!o.parent_ || o.parent_->hierarchyActive_);
  for (Object* ch : o.children_) refreshActivity(*ch);
}

void Engine::announce(Object& root) {
  if (t_current != this) [[unlikely]] {
    AsCurrent running(*this);
    return announce(root);
  }
  // The whole subtree is refreshed before the first hook runs, so no hook reads an outdated
  // activity further down.
  refreshActivity(root);
  announceLifecycle(root);
}

void Engine::announceLifecycle(Object& root) {
  if (batchDepth_ > 0) {
    // During a batch the components are only noted; flushAwake() comes back to them when the tree
    // is complete.
    for (auto& c : root.components_) pendingAwake_.push_back(c.get());
    for (Object* ch : root.children_) announceLifecycle(*ch);
    return;
  }
  const bool active = root.activeInHierarchy();
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (active && !c.awoken_ && !c.destroyed_) {
      // Set before the call, because awake() may lead back here for the same object and must not
      // run twice.
      c.awoken_ = true;
      c.awake();
    }
    // An awake() may hide the object: read the activity again.
    const bool live = c.enabled_ && !c.destroyed_ && root.activeInHierarchy();
    // Only a change of state is announced. Like awoken_, live_ changes before the hook is called,
    // so a hook that hides or shows its own object does not repeat it.
    if (live && !c.live_) {
      c.live_ = true;
      // Tells the next tick() that the start list is worth walking.
      startScan_ = true;
      listForStart(c);
      listForUpdates(c);
      c.onEnable();
    } else if (!live && c.live_) {
      c.live_ = false;
      c.onDisable();
      // Routines end for good when their component is hidden; showing it again does not resume
      // them.
      stopRoutines(c);
    }
  }
  const auto kids = root.children_;
  for (Object* ch : kids) announceLifecycle(*ch);
}

void Engine::pause(bool paused) {
  // Hidden components hear of the pause too, provided they have been awake once; the index allows
  // a hook to add more.
  AsCurrent running(*this);
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->destroyed_ && components_[i]->awoken_) components_[i]->onPause(paused);
}

void Engine::quit() {
  AsCurrent running(*this);
  if (quitRequested_) return;
  // Set before the hooks, so one that calls quit() again does not start a second round.
  quitRequested_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->destroyed_ && components_[i]->awoken_) components_[i]->onQuit();
}

void Engine::destroyNow(Object& o) {
  // Children go first, so a parent's onDestroy() runs when everything below it has been taken
  // down.
  for (Object* ch : std::vector<Object*>(o.children_)) destroyNow(*ch);
  for (auto& c : o.components_) {
    stopRoutines(*c);
    // A component that was never shown was never awake and gets no onDestroy() either.
    if (c->awoken_) c->onDestroy();
    c->destroyed_ = true;
  }
  auto& siblings = o.parent_ ? o.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
  // From here on the missing id tells endOfFrame() that this object has been dealt with.
  byId_.erase(o.id_);
  // Memory is not freed here: lists still point to the object and its components until
  // endOfFrame() has cleaned them.
  doomedObjects_.push_back(&o);
  for (auto& c : o.components_) doomedComponents_.push_back(c.get());
}

namespace {
// std::lower_bound for entries that are mostly among the newest: gallops back from the end, then
// searches the stretch it found, so a removal near the end costs a few steps.
template <class It, class K, class Less>
It lowerBoundFromBack(It first, It last, const K& k, Less less) {
  It hi = last;  // everything from hi on is not less than k
  std::ptrdiff_t step = 1;
  while (hi != first) {
    // With 1000 entries and the key at index 990, the probes are 999, 997, 993 and 985; the last
    // is less, so the binary search covers only 986 to 992.
    const It probe = hi - first > step ? hi - step : first;
    if (less(*probe, k)) return std::lower_bound(probe + 1, hi, k, less);
    hi = probe;
    step *= 2;
  }
  return first;
}

// Takes `doomed` (sorted by key) out of `v` (sorted by the same key): each is found by binary
// search and only the tail after the first is moved up, so the list's other entries are not read.
template <class V, class D, class Key>
void removeSorted(V& v, const std::vector<D*>& doomed, Key key, std::vector<std::size_t>& at) {
  if (doomed.empty() || v.empty()) return;
  at.clear();
  for (const D* d : doomed) {
    const auto it =
        lowerBoundFromBack(v.begin(), v.end(), key(d), [&](const auto& x, std::uint64_t k) { return key(&*x) < k; });
    // The search may stop at another entry when the doomed one is not in this list, such as a
    // component that never updated, so the pointer itself is compared.
    if (it != v.end() && &**it == d) at.push_back(static_cast<std::size_t>(it - v.begin()));
  }
  if (at.empty()) return;
  at.erase(std::unique(at.begin(), at.end()), at.end());
  // With a b c d e and positions 1 and 3 to remove, c moves to 1 and e to 2, then everything from
  // 3 on is cut off. The rest keep their order.
  std::size_t w = at.front(), j = 0;
  for (std::size_t r = at.front(); r < v.size(); ++r) {
    if (j < at.size() && at[j] == r) {
      ++j;
      continue;
    }
    v[w++] = std::move(v[r]);
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(w), v.end());
}
// As removeSorted, for a list that keeps its keys beside it: the search reads only the keys.
template <class V, class D, class Key>
void removeKeyed(V& v, std::vector<std::uint64_t>& keys, const std::vector<D*>& doomed, Key key,
                 std::vector<std::size_t>& at) {
  if (doomed.empty() || v.empty()) return;
  at.clear();
  for (const D* d : doomed) {
    const std::uint64_t k = key(d);
    const auto it = lowerBoundFromBack(keys.begin(), keys.end(), k, std::less<std::uint64_t>());
    const auto i = static_cast<std::size_t>(it - keys.begin());
    // The keys decide first; an entry is only looked at when its number matches.
    if (it != keys.end() && *it == k && &*v[i] == d) at.push_back(i);
  }
  if (at.empty()) return;
  at.erase(std::unique(at.begin(), at.end()), at.end());
  std::size_t w = at.front(), j = 0;
  for (std::size_t r = at.front(); r < v.size(); ++r) {
    if (j < at.size() && at[j] == r) {
      ++j;
      continue;
    }
    keys[w] = keys[r];
    // When the list owns its entries, as objects_ does, overwriting a doomed one frees it; those
    // left at the end are freed by the erase below.
    v[w++] = std::move(v[r]);
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(w), v.end());
  keys.resize(w);
}
}  // namespace

void Engine::endOfFrame() {
  if (t_current != this) [[unlikely]] {
    AsCurrent running(*this);
    return endOfFrame();
  }
  if (destroyPending_) {
    // Cleared before the hooks run, so a destroy() made by one of them sets it again.
    destroyPending_ = false;
    // Destroyed roots first, in their order; then every other destroyed object in creation
    // order. Only what destroy() reached is looked at, not every object of the scene.
    if (std::any_of(doomedTops_.begin(), doomedTops_.end(), [](const Object* t) { return !t->parent_; }))
      for (Object* r : std::vector<Object*>(roots_))
        if (r->destroyed_) destroyNow(*r);
    std::vector<Object*> reached;
    // Takes the noted tops in rounds: each round collects whole subtrees, and what its hooks
    // destroy is noted for the next.
    while (!doomedTops_.empty()) {  // onDestroy may destroy more
      reached.clear();
      std::vector<Object*> stack;
      stack.swap(doomedTops_);
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The id check leaves out what is already taken down, such as the roots above and their
        // children.
        if (o->destroyed_ && byId_.count(o->id_)) reached.push_back(o);
        for (Object* ch : o->children_) stack.push_back(ch);
      }
      std::sort(reached.begin(), reached.end(), [](const Object* a, const Object* b) { return a->id_ < b->id_; });
      reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
      // Asked again for each one, since taking down a parent earlier in this loop has taken its
      // children too.
      for (Object* o : reached)
        if (byId_.count(o->id_)) destroyNow(*o);
    }
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    // The removal helpers need the doomed in the same rising order as the lists.
    std::sort(doomedComponents_.begin(), doomedComponents_.end(), byOrder);
    std::sort(doomedObjects_.begin(), doomedObjects_.end(),
              [](const Object* a, const Object* b) { return a->id_ < b->id_; });
    auto order = [](const Component* c) { return c->order_; };
    // The lists of plain pointers must be cleaned before objects_, whose trimming further down
    // frees the objects with their components.
    removeKeyed(components_, componentOrders_, doomedComponents_, order, removeAt_);
    removeSorted(updating_, doomedComponents_, order, removeAt_);  // they are freed next
    removeSorted(starting_, doomedComponents_, order, removeAt_);
    removeSorted(colliders_, doomedComponents_, order, removeAt_);
    // The remaining lists are scanned in full for the mark that destroyNow() left, and only when
    // they hold something.
    if (!posers_.empty()) std::erase_if(posers_, [](Component* c) { return c->destroyed_; });
    if (!reporters_.empty()) std::erase_if(reporters_, [](Collider* c) { return c->destroyed_; });
    if (!pendingAwake_.empty()) std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
    if (!contacts_.empty())
      std::erase_if(contacts_, [](auto& p) { return p.first->destroyed_ || p.second->destroyed_; });
    doomedComponents_.clear();
    removeKeyed(
        objects_, objectIds_, doomedObjects_, [](const Object* o) { return o->id_; }, removeAt_);
    doomedObjects_.clear();
  }
  if (routinesDied_) {
    routinesDied_ = false;
    // Routines that ended were only marked until now, because runRoutines() walks the list by
    // index.
    std::erase_if(routines_, [](const Scheduled& s) { return s.dead; });
  }
  while (!pendingScene_.empty() && !loadingScene_) {
    // The name is taken out first, so a setup that asks for yet another scene leaves a new one
    // here, and the loop loads it after this one has finished.
    std::string name = std::exchange(pendingScene_, {});
    performSceneLoad(name);
  }
}

// ---------------------------------------------------------------------------------------------
// Routines

void Engine::addRoutine(Component& owner, Routine::Handle h) {
  routines_.push_back({&owner, h, false});
  // A new routine runs at once, inside startRoutine(), up to its first wait.
  resume(routines_.back());
}

void Engine::resume(Scheduled& entry) {
  // The entry may move while the routine runs (it can start others); keep the handle.
  const Routine::Handle h = entry.handle;
  // Routines can start others, so resumes nest; the outer one becomes the running one again
  // afterwards.
  const Routine::Handle outer = running_;
  running_ = h;
  h.resume();
  running_ = outer;
  // Found again by its handle, as the list may have grown and moved while the routine ran.
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Scheduled& s) { return s.handle == h; });
  auto& p = h.promise();
  if (p.error) {
    // Copied out because the promise holding it is destroyed with the coroutine. The entry is
    // marked dead first, so nothing resumes it, and the exception then reaches whoever called
    // tick() or startRoutine().
    auto err = p.error;
    if (it != routines_.end()) {
      it->dead = true;
      routinesDied_ = true;
      it->handle = {};
    }
    h.destroy();
    std::rethrow_exception(err);
  }
  if (it == routines_.end()) return;
  // Covers both a routine that ran to its end and one whose owner stopped it while it was running,
  // which stopRoutines() leaves to be destroyed here.
  if (h.done() || it->dead) {
    it->dead = true;
    routinesDied_ = true;
    it->handle = {};
    h.destroy();
    return;
  }
  // The wait counts from now: 0.5 seconds asked for at time 10 ends at 10.5. Scaled time follows
  // timeScale, so such a wait stands still while that is 0.
  p.resumeAt = (p.waitKind == WaitKind::Unscaled ? time_.unscaledTime : time_.time) + p.waitSeconds;
  p.suspendedFrame = time_.frameCount;
  // Copied into the list, so most checks in runRoutines() need not read the coroutine's own
  // memory.
  it->waitKind = p.waitKind;
  it->resumeAt = p.resumeAt;
  it->suspendedFrame = p.suspendedFrame;
}

void Engine::runRoutines() {
  // The length is fixed beforehand: routines started during this pass have already run to their
  // first wait.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Scheduled& e = routines_[i];
    if (e.dead || !e.handle) continue;
    // One that yielded in frame 12 is looked at from frame 13 on, even if it asked for no time at
    // all.
    if (time_.frameCount <= e.suspendedFrame) continue;  // never twice in one frame
    bool ready = false;
    switch (e.waitKind) {
      case WaitKind::Scaled: ready = time_.time + kTimeEpsilon >= e.resumeAt; break;
      case WaitKind::Unscaled: ready = time_.unscaledTime + kTimeEpsilon >= e.resumeAt; break;
      case WaitKind::NextFrame:
      case WaitKind::None: ready = true; break;
      case WaitKind::Until: {
        auto& p = e.handle.promise();
        // A missing condition counts as met; otherwise it is asked once each frame until it holds.
        ready = !p.until || p.until();
        break;
      }
    }
    if (ready) resume(routines_[i]);
  }
}

void Engine::stopRoutines(Component& owner) {
  for (auto& s : routines_) {
    if (s.owner != &owner || s.dead) continue;
    // The entry stays as a marked gap until endOfFrame(), which keeps the positions of the others
    // unchanged during a pass.
    s.dead = true;
    routinesDied_ = true;
    if (s.handle == running_) continue;  // it is on the stack; resume() destroys it when it yields
    // A routine further down the resume stack cannot be told apart cheaply; routines that
    // stop their own owner do so from the running one, which is the case handled above.
    s.handle.destroy();
    s.handle = {};
  }
}

std::size_t Engine::routineCount() const {
  // Dead entries may still be in the list until the frame ends, so its size would count too many.
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const Scheduled& s) { return !s.dead; }));
}

// ---------------------------------------------------------------------------------------------
// Input and hit tests

void Engine::pointerDown(Vec2 p) { pointerQueue_.push_back({PointerQueue::Down, p}); }
// Pointer calls only queue; hits and hooks are worked out in the next tick(), in the order the
// events came.
void Engine::pointerUp(Vec2 p) { pointerQueue_.push_back({PointerQueue::Up, p}); }
void Engine::pointerMove(Vec2 p) { pointerQueue_.push_back({PointerQueue::Move, p}); }
// Several back presses between two frames count as one, and so do repeats of the same key below.
void Engine::backKey() { backQueued_ = true; }
void Engine::keyPress(Key key) { keysQueued_ |= keyBit(key); }
void Engine::typeText(std::string_view utf8) {
  // Text typed while no input is wanted is dropped, not saved for later.
  if (textInput_) typedQueued_.append(utf8);
}

void Engine::sendPointer(ObjectId id, PointerEvent e) {
  // Looked up anew for each event, since the one before may have destroyed the object.
  Object* o = byId(id);
  if (!o) return;
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component& c = *o->components_[i];
    if (c.activeAndEnabled()) c.onPointer(e);
  }
}

void Engine::handlePointerEvents() {
  // These two last a single frame; held stays set from the press to the release.
  input_.pressed = input_.released = false;
  input_.backPressed = std::exchange(backQueued_, false);
  input_.keys = std::exchange(keysQueued_, 0);
  input_.typed.clear();
  if (!typedQueued_.empty()) input_.typed.swap(typedQueued_);
  input_.erased = std::exchange(erasedQueued_, 0);
  input_.entered = std::exchange(enterQueued_, false);
  // Moved out, so events queued by a hook wait for the next frame. A moved-from vector has no
  // promised content, hence the clear that follows.
  const auto queue = std::move(pointerQueue_);
  pointerQueue_.clear();
  for (const auto& ev : queue) {
    input_.position = ev.pos;
    // Tested again for each event, because an earlier one in the same frame may have opened or
    // closed something under the pointer.
    Collider* hit = hitTest(Layer::UI, ev.pos);
    const ObjectId hitId = hit ? hit->object().id() : 0;
    if (hitId != pointer_.hovered) {
      // The old object hears that the pointer left before the new one hears that it came.
      if (pointer_.hovered) sendPointer(pointer_.hovered, PointerEvent::HoverOut);
      pointer_.hovered = hitId;
      if (hitId) sendPointer(hitId, PointerEvent::HoverIn);
    }
    switch (ev.kind) {
      case PointerQueue::Down:
        input_.pressed = input_.held = true;
        // Decided at the press and left alone until the next one, so a drag that began on the
        // world stays so when it crosses a button.
        input_.overUi = hit != nullptr;
        pointer_.pressed = hitId;
        if (hitId) sendPointer(hitId, PointerEvent::Press);
        break;
      case PointerQueue::Up: {
        input_.released = true;
        input_.held = false;
        const ObjectId pressed = std::exchange(pointer_.pressed, 0);
        // Goes to the object that was pressed, even if the pointer has left it, so it can drop its
        // pressed look.
        if (pressed) sendPointer(pressed, PointerEvent::Release);
        // A click needs press and release on the same object; sliding off before letting go
        // cancels it.
        if (pressed && pressed == hitId) {
          sendPointer(hitId, PointerEvent::Click);
          // Clicks on one object at 10.0 and 10.2 seconds make the second a click and a double
          // click. The memory is then cleared, so a third at 10.3 is a plain click that begins a
          // new pair. Unscaled time keeps this working while the game is paused.
          if (pointer_.lastClickObject == hitId && time_.unscaledTime - pointer_.lastClickTime < kDoubleClickSeconds) {
            sendPointer(hitId, PointerEvent::DoubleClick);
            pointer_.lastClickObject = 0;
          } else {
            pointer_.lastClickObject = hitId;
            pointer_.lastClickTime = time_.unscaledTime;
          }
        }
        break;
      }
      case PointerQueue::Move: break;
    }
  }
}

Collider* Engine::hitTest(Layer layer, Vec2 point, std::string_view tag) const {
  Collider* best = nullptr;
  for (Collider* col : colliders_) {
    if (!col->activeAndEnabled() || col->object().layer != layer) continue;
    if (!tag.empty() && col->object().tag != tag) continue;
    if (!col->worldBox().contains(point)) continue;
    // Higher order wins; at equal order the collider attached later does, as the list runs in
    // attach order.
    if (!best || col->order >= best->order) best = col;
  }
  return best;
}

Collider* Engine::hitTestRef(Vec2 refPos) const {
  // The interface covers the world: a world collider is found only where no UI collider lies. The
  // two layers use different coordinates, hence the conversion.
  if (Collider* ui = hitTest(Layer::UI, refPos)) return ui;
  return hitTest(Layer::World, camera_.refToWorld(refPos));
}

void Engine::listContactReporter(Collider& c) {
  c.reporterListed_ = true;
  reporters_.push_back(&c);
}

void Engine::checkContacts() {
  bool anyMover = false;
  for (Collider* col : reporters_)
    if (col->reportsContacts && col->activeAndEnabled()) {
      anyMover = true;
      break;
    }
  if (!anyMover) {
    // Forgetting the pairs means that a mover still touching something when it becomes active
    // again reports it as new.
    contacts_.clear();
    return;
  }
  // Each live collider's box once per frame, not once per mover.
  auto& live = contactLive_;
  live.clear();
  // The boxes are those from the start of the pass; movement caused by a contact hook counts from
  // the next frame.
  for (Collider* col : colliders_)
    if (col->activeAndEnabled()) live.push_back({col, col->worldBox()});
  auto& now = contactsNow_;
  now.clear();
  for (std::size_t i = 0; i < live.size(); ++i) {
    Collider* a = live[i].first;
    if (!a->reportsContacts) continue;
    for (std::size_t j = 0; j < live.size(); ++j) {
      Collider* b = live[j].first;
      if (i == j || a->object().layer != b->object().layer || &a->object() == &b->object()) continue;
      // Two reporters at places 2 and 5 are handled when i is 2, and skipped when i is 5 and j is
      // 2. A collider that does not report is never i, so its pair is not lost.
      if (b->reportsContacts && j < i) continue;  // each pair of movers once
      if (!live[i].second.overlaps(live[j].second)) continue;
      // A contact handled earlier in this pass may have removed either of them.
      if (!a->activeAndEnabled() || !b->activeAndEnabled()) continue;
      // Ordered by address, so a pair has the same key whichever of the two comes first.
      const std::pair<const Collider*, const Collider*> key{std::min<const Collider*>(a, b),
                                                            std::max<const Collider*>(a, b)};
      // Recorded even when the contact is old: a pair touching over many frames is reported in the
      // first only, and one that parts and meets again is reported anew.
      now.push_back(key);
      if (std::find(contacts_.begin(), contacts_.end(), key) != contacts_.end()) continue;
      for (std::size_t k = 0; k < a->object().components_.size(); ++k)
        if (a->object().components_[k]->activeAndEnabled()) a->object().components_[k]->onContact(*b);
      for (std::size_t k = 0; k < b->object().components_.size(); ++k)
        if (b->object().components_[k]->activeAndEnabled()) b->object().components_[k]->onContact(*a);
    }
  }
  // Pairs no longer touching vanish with the old list, whose storage serves the next frame.
  std::swap(contacts_, now);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::tick(float unscaledDt) {
  if (t_current != this) [[unlikely]] {
    AsCurrent running(*this);
    return tick(unscaledDt);
  }
  // While this flag is set, destroy() and loadScene() only leave a note for endOfFrame(). It is
  // reset even when a hook throws.
  struct FrameScope {
    explicit FrameScope(bool& f) : f_(f) { f_ = true; }
    ~FrameScope() { f_ = false; }
    bool& f_;
  } frame(inFrame_);

  time_.unscaledDeltaTime = unscaledDt;
  // With a step of 0.02 and a timeScale of 0.5, game time moves by 0.01 while unscaled time moves
  // by the full 0.02.
  time_.deltaTime = unscaledDt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDt;
  ++time_.frameCount;

  handlePointerEvents();

  // Starts in creation order, of those attached before the pass; one that is not alive waits
  // until it comes alive again.
  if (startScan_ && !starting_.empty()) {
    // Cleared before the pass, so a start() that brings something to life sets it again for the
    // next frame.
    startScan_ = false;
    const std::uint64_t attachedBefore = nextOrder_;
    inStartPass_ = true;
    for (startCursor_ = 0; startCursor_ < starting_.size(); ++startCursor_) {
      Component* c = starting_[startCursor_];
      // Components attached by a start() in this pass have this number or a higher one, and the
      // list is sorted, so the rest can wait too.
      if (c->order_ >= attachedBefore) break;
      if (!c->started_ && c->live_ && c->activeAndEnabled()) {
        c->started_ = true;
        c->start();
      }
    }
    inStartPass_ = false;
    std::erase_if(starting_, [](Component* c) {
      // A live component that has not started keeps its place; hidden ones leave and are listed
      // again by announceLifecycle() when shown.
      if (!c->started_ && c->live_) return false;
      c->startListed_ = false;
      return true;
    });
  }
  bool drop = false;
  inUpdateLoop_ = true;
  updateEnd_ = updating_.size();
  // Read once, so a timeScale changed by an update() takes effect from the next frame.
  const float dt = time_.deltaTime;
  for (updateCursor_ = 0; updateCursor_ < updateEnd_; ++updateCursor_) {
    Component* c = updating_[updateCursor_];
    if (!c->live_ || c->resting_) [[unlikely]] {
      // Only noted here, as taking entries out during the loop would shift the cursor.
      drop = true;
      continue;
    }
    // Attached during this frame and not started yet: it keeps its place, and its first update
    // follows its start().
    if (!c->started_ || !c->activeAndEnabled()) [[unlikely]]
      continue;
    c->update(dt);
    if (!c->updates_) [[unlikely]]
      drop = true;
  }
  inUpdateLoop_ = false;
  if (drop) {
    // Hidden, disabled or destroyed components, those with nothing to update and those resting
    // leave the list; the first two come back when they come alive again, the last when woken.
    std::erase_if(updating_, [](Component* c) {
      if (c->live_ && c->updates_ && !c->resting_) return false;
      c->listed_ = false;
      return true;
    });
  }
  // Routines run after the updates and contacts after both, so the boxes compared are where this
  // frame has put things. The removal comes last, still inside the frame, so onDestroy hooks that
  // destroy more only add to its work.
  runRoutines();
  checkContacts();
  endOfFrame();
}

TextMetrics& Engine::textMetrics() { return metrics_ ? *metrics_ : estimatedMetrics(); }

void Engine::draw(Renderer& renderer) {
  AsCurrent running(*this);
  TextMetrics* const before = metrics_;
  // While posing and drawing, labels measure with the renderer that will draw them; the former
  // measures return afterwards.
  metrics_ = &renderer;
  // All poses come before the first draw, so an object posed late cannot leave an earlier one
  // drawn from its old state.
  for (std::size_t i = 0; i < posers_.size(); ++i)
    if (posers_[i]->activeAndEnabled()) posers_[i]->pose();
  DrawList& list = *drawList_;
  list.clear();
  struct Visit {
    DrawList& list;
    void operator()(const Object& o) const {
      // The walk starts at the roots and stops at anything hidden, so an object's own flag is
      // enough here.
      if (!o.activeSelf() || o.destroyed()) return;
      for (const auto& c : o.components())
        if (c->draws() && c->activeAndEnabled()) c->draw(list);
      for (const Object* ch : o.children()) (*this)(*ch);
    }
  } visit{list};
  for (const Object* r : roots_) visit(*r);
  // Layer first, then depth, then the order in which items were added. As that last number differs
  // for each item, equal depths come out the same every frame although std::sort is not stable.
  std::sort(list.items.begin(), list.items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.seq < b.seq;
  });
  metrics_ = before;
  renderer.render(list, clearColor);
}

}  // namespace ff
