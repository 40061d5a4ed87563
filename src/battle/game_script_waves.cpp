#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"
#include "battle/plus_script.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "record/record_limits.hpp"

using namespace battle_parts;

// Wave flow ---------------------------------------------------------------------------------------

void Game_Script::NextWave() {
  Targetting = false;
  CheckClearStage();
  const int n = NowWave + 1;
  if (n % 10 != 0 && Plus_Script::Has(fx::special::WaveSkip)) {
    // A skip of two from the wave before a boss wave would jump over it; from there n is
    // the boss wave and no skip is rolled, so a skip can land on a boss but not pass one.
    if (Plus_Script::Roll(fx::special::WaveSkip)) {
      NowWave += 2;
      fx::Passive(fx::passive::Green, fx::special::WaveSkip);
    } else {
      NowWave += 1;
    }
  } else {
    NowWave = n;
  }
  EnterWave();
}

void Game_Script::NextWave_Boss_Backup() {
  Targetting = false;
  CheckClearStage();
  NowWave += 1;
  EnterWave();
}

// The wave NowWave now names begins: a new stage revives the party, a boss wave is announced.
void Game_Script::EnterWave() {
  if (NowWave % 10 == 1) {
    PlayerDataSend();
    fx::Banner(fx::banner::StageStart);
  }
  if (NowWave % 10 == 0) fx::Banner(fx::banner::BossWave);
  SetEnemyData();
  MonsterDataSend();
  DataGet();
  resetgauge();
  Game_State = game_state::Running;
  record::CountUp(Q_DUNGEON_CLEAR);
  PLAYDATASAVE();
  fx::SetBgm();
}

void Game_Script::NextWave_Over() {
  Targetting = false;
  CheckClearStage();
  NowWave += 1;
  PLAYDATASAVE();
  engine().loadScene("Loading");
}

void Game_Script::NextWave_Boss() { NextWave_Over(); }

void Game_Script::CheckClearStage() {
  int tier = 0;
  if (NowWave >= 1000)
    tier = 7;
  else if (NowWave >= 500)
    tier = 6;
  else if (NowWave >= 250)
    tier = 5;
  else if (NowWave >= 200)
    tier = 4;
  else if (NowWave >= 150)
    tier = 3;
  else if (NowWave >= 100)
    tier = 2;
  else if (NowWave >= 50)
    tier = 1;
  if (tier > 0) ff::gameServices().AchieveEnd(tier);
}

ff::Routine Game_Script::WaitNextWave() {
  if (NowWave % 10 == 0) {
    fx::Banner(fx::banner::StageCleared);
    fx::BattleSfx(fx::battle_sound::StageClear);
    fx::OffBgm();
    co_await ff::wait(4);
  }
  if (auto* m = menu()) m->RefreshLocks();
  co_await ff::wait(0.5);
  if (BlackAni) BlackAni->setTrigger("FADE1");
  co_await ff::wait(0.5);
  if (BlackAni) BlackAni->setTrigger("FADE2");
  co_await ff::wait(0.5);
  show(OB_MAP, false);
  if (NowWave % 10 != 0)
    NextWave();
  else
    NextWave_Boss_Backup();
  show(OB_MAP, true);
}

void Game_Script::Cal_StageAndReset() { startRoutine(Wait_Over_Stage()); }

// A wiped party watches its own defeat: the menu steps aside until the reload brings it back.
void Game_Script::All_Deactive_UI() {
  Bool_GameOver = true;
  if (auto* m = menu()) m->HideMenu();
}

// The defeat is shown, not heard: the battle music plays on until the reload.
ff::Routine Game_Script::Wait_Over_Stage() {
  All_Deactive_UI();
  fx::Effect(fx::effect::Defeat, {0.0f, 2.0f});
  fx::Banner(fx::banner::Defeat);
  co_await ff::wait(5);
  NowWave -= NowWave % 10 == 0 ? 10 : NowWave % 10;
  DebugLine("GOSTAGE  = " + std::to_string(NowWave));
  NextWave_Over();
}

void Game_Script::Change_Bg() { fx::SetMap(MAP_BG_INDEX); }

// Controls -----------------------------------------------------------------------------------------

void Game_Script::torestart() {
  if (Game_State != game_state::Running || Popup_State != battle_popup::None) return;
  NowWave -= NowWave % 10 == 0 ? 10 : NowWave % 10;
  NextWave();
  PlayerDataSend();
  Game_State = game_state::Running;
}

void Game_Script::tolv1() {
  NowWave = 0;
  NextWave();
  PlayerDataSend();
  Game_State = game_state::Running;
}

void Game_Script::toreset() {
  tolv1();
  SetHeroData();
  Popup_State = battle_popup::None;
  show(OB_MAP, false);
  show(OB_MAP, true);
}

void Game_Script::CheckAllDeath(bool heroSide) {
  if (heroSide) {
    for (int h = 0; h < 5; ++h)
      if (auto* m = Hero(h); m && !m->Death_Bool) return;
    if (Game_State == game_state::PartyWiped) return;
    Game_State = game_state::PartyWiped;
    Cal_StageAndReset();
  } else {
    for (int j = 0; j < 5; ++j)
      if (auto* m = Enemy(j); m && !m->Death_Bool) return;
    if (Game_State == game_state::WaveCleared || Game_State == game_state::PartyWiped) return;
    Game_State = game_state::WaveCleared;
    startRoutine(WaitNextWave());
    if (NowWave % 5 == 0) ff::gameServices().RankEnd(leaderboard::Waves, NowWave);
  }
}
