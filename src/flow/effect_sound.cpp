/*
 * Looks up the clip for an effect number and plays it, unless the player has switched effects off.
 */
#include "flow/effect_sound.hpp"

#include "flow/sound_bank.hpp"
#include "platform/engine.hpp"

std::string EffectClipName(int number) { return std::string(EffectSoundClip(number)); }

void PlayEffectSound(ff::Engine& engine, int number) {
  if (engine.prefs().getInt("effectoff") != 0) return;
  const std::string_view clip = EffectSoundClip(number);
  if (clip.empty()) return;  // a number no sound list holds plays nothing
  engine.audio().playEffect(clip);
}
