#pragma once
// The battle's calls into the feedback catalogues (effects, numbers, banners, sounds, music and
// ground). Each call goes to the catalogue of the running scene and falls back to a plain look
// of its own while the catalogue is absent, so the rules never depend on the art being there.
#include "platform/engine.hpp"

namespace fx {

// Field effects by number: 0 level-up, 1 rebirth, 3 button flash, 4 skill cast, 5 defeat,
// 6 revive, 7 potion, 8 party heal, 9 chest opening, 10 death. World position.
void Effect(int n, ff::Vec2 at);
// Banners: 0 stage cleared, 1 defeat, 2 stage start, 3 boss wave.
void Banner(int n);
// Floating numbers: 0 hero hurt, 2 monster hurt, 3 skill damage, 4 heal, 5 critical, 6 magic critical.
void Number(int style, int value, ff::Vec2 at);
void Slash(int hero, bool monster, ff::Vec2 at);
// Hit sparks: kind 0 magic, any other normal.
void Hit(int kind, ff::Vec2 at);
void SkillPing(int hero, ff::Vec2 at);
// Manager_Effect sounds: 0 skill cast, 5 chest opening, ...; the coin pickup; EffectManager sounds.
void BattleSfx(int n);
void PickupSfx();
void Sound(int n);
void ErrorSound();
// Battle music for the controller's wave; silence after a cleared boss wave.
void SetBgm();
void OffBgm();
// Ground tiles of a background number.
void SetMap(int picture);

// Whether looks are spawned at all. A run that draws nothing (the sim) turns them off; sounds,
// music, counts and everything the rules do stay the same.
void SetLooks(bool on);
bool Looks();

// How many effects, numbers and banners were shown, for the tests.
struct Counts {
  int effects[11] = {};
  int banners[4] = {};
  int numbers[7] = {};
  int lastNumber = 0;
};
Counts& counts();

}  // namespace fx
