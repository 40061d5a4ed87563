#include "flow/effect_sound.hpp"

#include "platform/engine.hpp"

std::string EffectClipName(int number) { return "effect_" + std::to_string(number); }

void PlayEffectSound(ff::Engine& engine, int number) {
  if (engine.prefs().getInt("effectoff") != 0) return;
  engine.audio().playEffect(EffectClipName(number));
}
