#pragma once
// The content of the first start-up screen ("1_AD"): the banner of another game and the lobby
// notice, read from the network, and the move on to the lobby.
#include <string>

#include "platform/engine.hpp"

namespace scenes {

// Places the start-up screen's components under root; nextScene follows it.
void addCrossPromotion(ff::Engine& e, ff::Object& root, const std::string& nextScene);

}  // namespace scenes
