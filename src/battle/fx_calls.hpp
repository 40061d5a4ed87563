#pragma once
// The battle's calls into the feedback catalogues (effects, numbers, banners, sounds, music and
// ground). Each call goes to the catalogue of the running scene; the scenes that show feedback
// hold every catalogue, and without one a call shows and plays nothing, so the rules never
// depend on the art being there. The numbers are named in battle/feedback_ids.hpp.
#include "battle/feedback_ids.hpp"
#include "platform/engine.hpp"

namespace ff {
class Animator;
}  // namespace ff

namespace fx {

// Field effects by number (fx::effect), at a world position, or where an object is (on the
// interface for an interface object: a button's flash).
void Effect(int n, ff::Vec2 at);
void EffectAt(int n, const ff::Object& at);
// Banners (fx::banner).
void Banner(int n);
// Floating numbers (fx::number).
void Number(int style, int value, ff::Vec2 at);
void Slash(int hero, bool monster, ff::Vec2 at);
// Hit sparks: kind 0 magic, any other normal.
inline constexpr int kMagicHit = 0, kNormalHit = 1;
void Hit(int kind, ff::Vec2 at);
void SkillPing(int hero, ff::Vec2 at);
// Manager_Effect sounds (fx::battle_sound); the coin pickup; EffectManager sounds (fx::sound);
// the refusal.
void BattleSfx(int n);
void PickupSfx();
void Sound(int n);
void ErrorSound();
// The caption of a special ability over its hero, in a style of fx::passive.
void Passive(int style, Special ability);
// Battle music for the controller's wave; silence after a cleared boss wave.
void SetBgm();
void OffBgm();
// Ground tiles of a background number.
void SetMap(int picture);

// The camera shakes (fx::shake, the triggers "CAM_0".."CAM_2" of the scene's shake rig), unless
// the player reduced motion. Null-safe.
void CameraShake(ff::Animator* rig, int kind);
// Whether the player asked for reduced motion (accessibility::kReduceMotionKey): no camera shake, no
// flashes over the buttons and hero rows, one in accessibility::kParticleShare hit sparks, slashes and
// skill pings. The running engine's store.
bool ReduceMotion();

// Whether looks are spawned at all, per engine (on in a new one). A run that draws nothing (the
// sim) turns them off before its scene loads; sounds, music, counts and everything the rules do
// stay the same. Without an engine argument: the running engine.
void SetLooks(bool on);
void SetLooks(ff::Engine& engine, bool on);
bool Looks();
bool Looks(ff::Engine& engine);

// How many effects, numbers and banners were shown, per engine, for the tests.
struct Counts {
  int effects[effect::Count] = {};
  int banners[banner::Count] = {};
  int numbers[number::Count] = {};
  int lastNumber = 0;
  int shakes = 0;  // camera shakes started
};
Counts& counts();
Counts& counts(ff::Engine& engine);

}  // namespace fx
