#pragma once
// The lobby's page jumps ("4_Shop", "5_Weapon", "6_Character", "11_Upgrade", "12_Armor"): each
// leads into the battle with the matching page of its menu open.
#include <string>

#include "platform/engine.hpp"

namespace scenes {

// The jump the battle is entered through, kept for the run until the battle opens its page.
struct LobbyJump {
  std::string from;
};

void registerLobbyJumps(ff::Engine& e);
// Placed in the battle scene after its menu: opens the page of the jump it was entered through.
void addLobbyJumpPage(ff::Engine& e);

}  // namespace scenes
