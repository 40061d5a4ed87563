#pragma once
// Pieces that several scene setups share.
#include <string>

#include "platform/engine.hpp"

namespace scenes {

// The start-up managers, in the order they must start: the player record (ThisScene is the scene
// in which a first run creates the new player), its clocks, the reference tables and the fonts.
void addStartUpManagers(ff::Engine& engine, const std::string& thisScene);

// The UI root of a plain screen: 60 frames per second and a full-screen backdrop of one colour.
ff::Object& addPlainUiRoot(ff::Engine& engine, ff::Color backdrop);

}  // namespace scenes
