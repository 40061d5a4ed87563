/*
 * Passes attacks on to the side they strike, keeps the player's chosen target, runs the taunt and
 * turns taps on the field into actions. Targetting and Tauntting say whether TargettingNum and
 * Taunt_Num count at all; the numbers stay behind when a flag is cleared.
 */
#include "battle/combat_math.hpp"
#include "battle/combat_rules.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/game_script_parts.hpp"
#include "battle/monster_script.hpp"

using namespace battle_parts;

// Attacks, targeting, taunt and heal ----------------------------------------------------------------------

void Game_Script::ATTACK_(int value, int type, int side) {
  // Any side other than 0 is ignored.
  if (side == 0) CheckAttack_Enemy(value, type);
}

void Game_Script::CheckAttack_Enemy(int value, int type) { StrikeHeroes(value, type); }

void Game_Script::ATTACK_PLAYER(int value, int type, int hero) { CheckAttack_Player_New(value, type, hero); }

void Game_Script::CheckAttack_Player_New(int value, int type, int hero) { StrikeMonsters(value, type, hero); }

void Game_Script::TargetFell(int slot) {
  if (Targetting && TargettingNum == slot) Targetting = false;
}

// A new taunt replaces the running one: if hero 1 has 2 seconds left and hero 3 taunts for 5, the
// time becomes 5, not 7, and the marker moves to hero 3.
void Game_Script::Taunt_Skill(float seconds, int h) {
  Taunt_Num = h;
  Tauntting = true;
  Taunting_Time_Stream = seconds;
  for (int i = 0; i < 5; ++i) show(PLAYEROB_TAUNTEF[static_cast<std::size_t>(i)], i == h);
}

void Game_Script::CountDownTaunt(float dt) {
  if (combat::TauntRunsOut(Tauntting, Taunting_Time_Stream, dt)) {
    for (auto* o : PLAYEROB_TAUNTEF) show(o, false);
  } else if (Tauntting && !HeroAlive(Taunt_Num)) {
    // A fallen taunter loses only the marker here; the taunt's time goes on running.
    show(PLAYEROB_TAUNTEF[static_cast<std::size_t>(Taunt_Num)], false);
  }
}

void Game_Script::TargettingAttack() {
  const ff::Input& in = engine().input();
  // A tap on the interface must not also hit what stands behind it.
  if (!in.pressed || in.overUi) return;
  const ff::Vec2 p = engine().camera().refToWorld(in.position);
  ff::Collider* c = engine().hitTest(ff::Layer::World, p);
  if (!c) return;
  ff::Object& o = c->object();
  if (o.tag == "Enemy") {
    auto* m = o.get<MonsterScript>();
    if (!m) return;
    if (!combat::TapTarget(Targetting, TargettingNum, m->Num, m->Death_Bool)) return;
    fx::Sound(fx::sound::Click);
  } else if (o.tag == "Player" && Popup_State == battle_popup::None) {
    auto* m = o.get<MonsterScript>();
    if (!m) return;
    // A tap on a fallen hero tries to revive it for a soul stone; on a living one it tries to cast
    // the skill.
    if (m->Death_Bool)
      Recovery_Hero(m->Num);
    else
      toskill_mini(m->Num);
  } else if (o.tag == "CHEST" && Popup_State == battle_popup::None) {
    o.send("OpenThis");
  }
}

void Game_Script::CheckTargettingUI() {
  for (int j = 0; j < 5; ++j) show(Sprite_Select[static_cast<std::size_t>(j)], Targetting && TargettingNum == j);
}
