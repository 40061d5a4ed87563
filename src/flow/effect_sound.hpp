#pragma once
// Effect sound n as a clip name (2 is the error sound, "sfx_error"), honouring "effectoff".
#include <string>

namespace ff {
class Engine;
}

std::string EffectClipName(int number);
void PlayEffectSound(ff::Engine& engine, int number);
