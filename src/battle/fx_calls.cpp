/*
 * Passes the battle's requests for feedback to whichever catalogue instances exist and drops them
 * when there is none. Effects, banners and numbers are counted first, then stopped if looks are
 * off, then spawned. Slashes, hit sparks and skill pings are not counted but thinned under reduced
 * motion, while sounds and music pass neither gate. The looks switch, the counts and the thinning
 * counter sit together in one FxState per engine.
 */
#include "battle/fx_calls.hpp"

#include <cstddef>

#include "battle/feedback.hpp"
#include "battle/uief_w_script.hpp"
#include "platform/widgets.hpp"
#include "record/access_options.hpp"
#include "rules/data_base_script.hpp"

namespace fx {

namespace {

// What the calls keep for one run.
struct FxState {
  bool looks = true;
  Counts counts;
  int particles = 0;  // sparks, slashes and pings asked for, to thin them with reduced motion
};

FxState& State(ff::Engine& engine) { return engine.context<FxState>(); }
FxState& State() { return State(ff::Engine::current()); }

// Whether a spark, slash or ping is drawn: all of them, or one in a few with reduced motion.
bool ParticleShown(FxState& s) {
  // Returns before the counter moves, so it advances only under reduced motion.
  if (!ReduceMotion()) return true;
  // The old value is tested, so the first request is shown. With a share of 4, requests 0, 4 and 8
  // would be drawn. Slashes, sparks and pings share the counter, so the share holds for their sum,
  // not for each kind.
  return s.particles++ % accessibility::kParticleShare == 0;
}

}  // namespace

bool ReduceMotion() { return accessibility::ReduceMotion(ff::Engine::current().prefs()); }

void CameraShake(ff::Animator* rig, int kind) {
  static constexpr const char* kTriggers[shake::Count] = {"CAM_0", "CAM_1", "CAM_2"};
  // The range test must come before the kind indexes the triggers. Only a shake that really starts
  // is counted.
  if (kind < 0 || kind >= shake::Count || !rig || ReduceMotion()) return;
  ++State().counts.shakes;
  rig->setTrigger(kTriggers[kind]);
}

void SetLooks(bool on) { State().looks = on; }
void SetLooks(ff::Engine& engine, bool on) { State(engine).looks = on; }
bool Looks() { return State().looks; }
bool Looks(ff::Engine& engine) { return State(engine).looks; }
Counts& counts() { return State().counts; }
Counts& counts(ff::Engine& engine) { return State(engine).counts; }

void Effect(int n, ff::Vec2 at) {
  FxState& s = State();
  // Counted before the looks test, so a run without looks reports the same counts. A number out of
  // range is left uncounted.
  if (n >= 0 && n < effect::Count) ++s.counts.effects[n];
  if (!s.looks) return;
  if (auto* m = Manager_Effect::instance) m->Make_EF_ETC(n, at);
}

void EffectAt(int n, const ff::Object& at) {
  FxState& s = State();
  if (n >= 0 && n < effect::Count) ++s.counts.effects[n];
  // A button flash dropped for reduced motion has still been counted above.
  if (!s.looks || (n == effect::ButtonFlash && ReduceMotion())) return;
  auto* m = Manager_Effect::instance;
  // The list is indexed here directly, so its bounds are checked against its real size, which may
  // differ from effect::Count.
  if (m && n >= 0 && static_cast<std::size_t>(n) < m->EF_ETC.size())
    m->SpawnAt(m->EF_ETC[static_cast<std::size_t>(n)], at);
}

void Banner(int n) {
  FxState& s = State();
  if (n >= 0 && n < banner::Count) ++s.counts.banners[n];
  if (!s.looks) return;
  if (auto* m = Manager_Effect::instance) m->Make_EF_UI(n);
}

void Number(int style, int value, ff::Vec2 at) {
  FxState& s = State();
  // An unknown style leaves lastNumber as it was.
  if (style >= 0 && style < number::Count) {
    ++s.counts.numbers[style];
    s.counts.lastNumber = value;
  }
  if (!s.looks) return;
  if (auto* m = Manager_Effect::instance) m->Make_EF_TEXT(style, at, value);
}

void Slash(int hero, bool monster, ff::Vec2 at) {
  // Looks are tested first, so requests made with looks off do not use up turns of the thinning
  // counter. The same order holds in Hit and SkillPing.
  if (!Looks() || !ParticleShown(State())) return;
  auto* m = Manager_Effect::instance;
  if (!m) return;
  if (monster) {
    // A monster strikes to the left.
    if (ff::Object* o = m->Spawn(m->FX_Slash_Enemey, at)) o->scale.x = -o->scale.x;
  } else if (hero >= 0 && static_cast<std::size_t>(hero) < m->FX_Slash_Hero.size()) {
    m->Spawn(m->FX_Slash_Hero[static_cast<std::size_t>(hero)], at);
  }
}

void Hit(int kind, ff::Vec2 at) {
  if (!Looks() || !ParticleShown(State())) return;
  if (auto* m = Manager_Effect::instance) m->Make_FX_Hit(kind, at.x, at.y, 0);
}

void SkillPing(int hero, ff::Vec2 at) {
  if (!Looks() || !ParticleShown(State())) return;
  auto* m = Manager_Effect::instance;
  if (m && hero >= 0 && static_cast<std::size_t>(hero) < m->EF_SKILL_PING.size())
    m->Spawn(m->EF_SKILL_PING[static_cast<std::size_t>(hero)], at);
}

// No looks test here or in the other sound calls: a run without looks still plays them.
void BattleSfx(int n) {
  if (auto* m = Manager_Effect::instance) m->PlaySfx(n);
}
void PickupSfx() {
  if (auto* m = Manager_Effect2::instance) m->PlaySfx(pickup_sound::Coin);
}
void Sound(int n) {
  if (auto* m = EffectManager::instance) m->AudioPlay(n);
}
void ErrorSound() {
  if (auto* m = EffectManager::instance) m->AudioPlay_Error(error_sound::Refused);
}

void Passive(int style, Special ability) {
  // Both are needed: the rules give the ability's name and the interface script shows it.
  if (UIEF_W_Script::instance && DataBaseScript::instance)
    UIEF_W_Script::instance->Make_Text_Passive(
        style, ability.hero, DataBaseScript::instance->GetData_Speacial_Name(ability.hero, ability.slot));
}

void SetBgm() {
  if (auto* m = InGameBgm::instance) m->SetBgm();
}

void OffBgm() {
  if (auto* m = InGameBgm::instance) m->OFFBGM();
}

void SetMap(int picture) {
  // The ground is found by its path on each call, so renaming an object on that path silently
  // stops the map from changing.
  if (auto* map = ff::Engine::current().find("Field/OB_MAP/OB_MAP_MANAGER"))
    if (auto* ground = map->get<GroundTile_Manager>()) ground->SetMap(picture);
}

}  // namespace fx
