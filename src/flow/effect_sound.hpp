#pragma once
// Effect sound n as a clip name ("effect_2" is the error sound), honouring "effectoff".
#include <string>

namespace ff {
class Engine;
}

std::string EffectClipName(int number);
void PlayEffectSound(ff::Engine& engine, int number);
