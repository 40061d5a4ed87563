#include "activities/mine_lobby.hpp"

#include <string>

#include "activities/mine_manager.hpp"

void Mine_Lobby::MineCheck() {
  if (BTN_MINE_WORKING) BTN_MINE_WORKING->setActive(MineManager::Instance().Mine_Active);
}

void Mine_Lobby::update(float) {
  if (!Label_Mine_Gem) return;
  // Appended: g++ 12 warns falsely (-Wrestrict) on "+" + a number once inlined.
  std::string text = "+";
  text += std::to_string(MineManager::Instance().GetGem);
  Label_Mine_Gem->text = std::move(text);
}
