// Rebirth: the run ends, the party goes back to wave 1, and the player receives keys and honor.
#include "battle/game_script.hpp"

void Game_Script::torebirth() {}
void Game_Script::rebirth() {}
void Game_Script::rebirth2x() {}
void Game_Script::rebirth_orbitads_view() {}
void Game_Script::rebirth_orbitads() {}
