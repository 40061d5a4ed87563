// What the feedback kinds share, and the assembly of the battle's catalogues.
#include "battle/feedback.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

#include "battle/feedback_looks.hpp"

namespace feedback {

namespace {
// Counts the calls to Spread, held in the engine's context so that each engine has its own
// sequence.
struct SpreadCount {
  std::uint32_t n = 0;
};
}  // namespace

bool EffectsOff(ff::Engine& engine) { return engine.prefs().getInt("effectoff") != 0; }

// Null for an index out of range or an empty name. The result points into the list, so it must not
// be kept across a change to it.
const std::string* ClipAt(const std::vector<std::string>& list, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= list.size() || list[static_cast<std::size_t>(n)].empty()) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

const ff::Template* TemplateAt(const std::vector<ff::Template>& list, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= list.size() || !list[static_cast<std::size_t>(n)]) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

// Needs n of 0 or more. Putting entry 4 into an empty list makes five entries, the first four
// default-made.
void Put(std::vector<ff::Template>& list, int n, ff::Template tmpl) {
  const auto at = static_cast<std::size_t>(n);
  if (list.size() <= at) list.resize(at + 1);
  list[at] = std::move(tmpl);
}

// Undoes the parent's position and scale, not a rotation: with the parent at 10 and scale 2, world
// 14 becomes 2. An axis scaled to 0 gives 0 instead of dividing by it.
ff::Vec2 LocalFor(const ff::Object* parent, ff::Vec2 world) {
  if (!parent) return world;
  const ff::Vec2 base = parent->worldPosition();
  const ff::Vec2 s = parent->worldScale();
  return {s.x != 0 ? (world.x - base.x) / s.x : 0, s.y != 0 ? (world.y - base.y) / s.y : 0};
}

// Scrambles a running count into a value from lo to hi, both reachable. It leaves the engine's
// random() alone, so drawing effects does not shift the battle's draws.
float Spread(const ff::Object& o, float lo, float hi) {
  std::uint32_t& n = o.engine().context<SpreadCount>().n;
  std::uint32_t x = ++n * 0x9e3779b9u;
  x ^= x >> 16;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  return lo + (hi - lo) * static_cast<float>(x & 0xffffu) / 65535.0f;
}

// Rounds to sixteenths: 0.30 becomes 0.3125.
float Step(float s) { return std::round(s * 16.0f) / 16.0f; }

float U(const ff::Object& o) { return o.layer == ff::Layer::UI ? 1.0f : 1.0f / o.engine().camera().pixelsPerUnit(); }
float Up(const ff::Object& o) { return o.layer == ff::Layer::UI ? -1.0f : 1.0f; }

// Reads the layer once, so set it before calling; a later change does not resize the picture. A
// positive offsetPx.y is up on both layers.
ff::Sprite& Picture(ff::Object& o, const char* name, ff::Vec2 px, int depth, ff::Vec2 offsetPx) {
  const float u = U(o);
  auto& s = o.add<ff::Sprite>(name, px * u, depth);
  s.offset = {offsetPx.x * u, offsetPx.y * u * Up(o)};
  return s;
}

// Scaled by the parent's layer, not the child's.
ff::Object& Child(ff::Object& parent, const char* name, ff::Vec2 px) {
  ff::Object& c = parent.engine().create(name, &parent);
  c.position = {px.x * U(parent), px.y * U(parent) * Up(parent)};
  return c;
}

FeedbackMotion& Motion(ff::Object& o, float life) {
  auto& m = o.add<FeedbackMotion>();
  m.life = life;
  return m;
}

}  // namespace feedback

FeedbackState& FeedbackState::Of(ff::Engine& engine) { return engine.context<FeedbackState>(); }

// Reads the preference on every call, so a change applies from the next sound.
void FeedbackAudio::PlayOneShot(std::string_view clip) const {
  ff::Engine& engine = ff::Engine::current();
  if (mute || clip.empty() || feedback::EffectsOff(engine)) return;
  engine.audio().playEffect(clip);
}

FeedbackCatalogues BuildBattleFeedback(ff::Engine& e, ff::Object& fieldRoot, ff::Object& uiRoot) {
  ff::Object& holder = e.create("Feedback", &fieldRoot);
  FeedbackCatalogues out;
  out.effects = &feedback::BuildEffects(e, holder, fieldRoot, uiRoot);
  out.effects2 = &feedback::BuildEffects2(e, holder);
  out.messages = &feedback::BuildMessages(e, holder, uiRoot);
  out.objects = &feedback::BuildObjects(e, holder);
  out.music = &feedback::BuildMusic(e, holder);
  out.items = &feedback::BuildItems(e, holder);
  return out;
}
