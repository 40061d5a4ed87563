#pragma once
// Tells the player when saving stops working and when it works again: the store keeps the game
// in memory while its file cannot be written, and says so only to the log.
#include "platform/engine.hpp"

// The language text to show for a change since the last call in this run, 0 when there is none:
// the save file cannot be written (found at the first call), saving stopped, saving works again.
// Cheap enough for every frame: one question to the store.
int SaveStateNotice(ff::Engine& engine);
