/*
 * Adds what the battle earns to the live block and rolls for the wave's chest. The currency gains
 * save at once through PLAYDATASAVE, except the nosave gem gain, which waits for a later save.
 * Kills raise a counter and are then reported to the tracking and the fast quests.
 */
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"
#include "battle/pickups.hpp"
#include "battle/plus_script.hpp"
#include "battle/tracking_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "rules/arith.hpp"

using namespace battle_parts;

// Gains -----------------------------------------------------------------------------------------------

void Game_Script::GetGem_InGame(int n) {
  GEM += n;
  PLAYDATASAVE();
}
void Game_Script::GetGem_InGame_nosave(int n) { GEM += n; }
void Game_Script::GetBone_InGame(int n) {
  BONE += n;
  PLAYDATASAVE();
}
void Game_Script::GetRaid_Ticket(int n) {
  // The sum is held to the rules' maximum, so tickets beyond it are not stored.
  RAIDTICKET = rules::addCapped(RAIDTICKET, n, R().Max_Raid_Ticekt());
  PLAYDATASAVE();
}
void Game_Script::Get_SoulStone(int n) {
  SoulStone = rules::addCapped(SoulStone, n, R().Max_Soulstone());
  PLAYDATASAVE();
}
void Game_Script::Death_Enemy_Normal() {
  ++KillsNormal;
  TrackingManager::TRK_KILL_ENEMY(1);
  TrackingManager::Check_Fast_Quest_Clear_Enemy_Kill();
}
void Game_Script::Death_Enemy_Boss() {
  ++KillsBoss;
  TrackingManager::TRK_KILL_ENEMY_BOSS(1);
  TrackingManager::Check_Fast_Quest_Clear_Enemy_Kill();
}

void Game_Script::ChestIn() { show(ChestOb, false); }

void Game_Script::ChestOut() {
  const int r = ff::Engine::current().random().range(0, 100);
  const int chance = R().Get_Persent_CHEST();
  // A draw below the chance brings the chest: with a chance of 5, draws 0 to 4 win and 5 loses.
  if (r >= chance || !ChestOb) {
    show(ChestOb, false);
    return;
  }
  if (rules::at(rec().Sp_2_bool, 3)) fx::Passive(fx::passive::Yellow, fx::special::ChestChance);
  show(ChestOb, true);
  if (auto* chest = ChestOb->get<Item_Chest>()) {
    // The same chest object serves wave after wave, so its opened mark is cleared before it can be
    // opened again.
    chest->Open = false;
    chest->Set_OPEN_UI();
    if (auto* t = DataStreamManager::instance; t && t->BuffBool[9]) chest->OpenThis();
  }
}
