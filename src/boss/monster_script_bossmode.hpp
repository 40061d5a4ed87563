#pragma once
// One fighter of the boss fight, a hero (PlayerBool) or a monster slot: its numbers from the
// controller's records, its gauge while the fight runs, its attack, hits, heals and death. The
// struck hero's abilities and the follow-ups of a hero's attack are the stage battle's rules
// (battle/combat_rules.hpp) over the boss controller's own ability table. Boss mode has no drops.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class MonsterScript_bossmode : public ff::Component {
 public:
  bool PlayerBool = false;
  bool EnemyAttackALL = false;
  int Num = 0;
  ff::Animator* Mon_Ani = nullptr;
  ff::Sprite* Sprite_This = nullptr;
  ff::Object* PLAYEROB = nullptr;
  ff::Object* GRAVEOB = nullptr;
  ff::Object* Skill_Pos = nullptr;
  ff::Object* Bar_Hp = nullptr;
  ff::ProgressBar* Bar_Red = nullptr;
  ff::Object* Bar_AS = nullptr;
  ff::ProgressBar* Bar_Red_AS = nullptr;
  ff::Object* Bar_Skill = nullptr;
  ff::Object* Bar_Lv = nullptr;
  std::string PicturePrefix;  // a hero's picture by rank ("K_"); monsters use "Mon_<key>"
  ff::Color baseTint = ff::colors::white;  // a monster's dungeon colour, back after each red flash

  int DAM = 0, AS = 0, HP = 0, DEF = 0, GOLD = 0, GEM = 0, KEY = 0;
  bool Death_Bool = false;
  float StreamAS = 0;
  int MaxHP = 0;
  float HpBarValue = 0;
  float AsBarValue = 0;

  void update(float dt) override;

  void GetData();
  void RESETMON();
  void RESETPLAYER();
  void EMPTY();
  void HIT(int damage);
  void HIT_NEW(int damage, int heroSlot);
  void HIT_SKILL_NEW(int damage, int heroSlot);
  void HEAL(int amount);
  void ATTACK();
  void DEATH();
  void SetHpBar();
  void SetAsBar();
  void DamageRgb();

  ff::Vec2 Center() const;
  std::span<const ff::OpEntry> ops() const override;

 private:
  struct GuardHooks;
  void TakeDamage(int damage, int style);
  void showAlive(bool alive);
  ff::Routine DamageRgbRoutine();
  ff::Routine WaitExtraAttack();
  ff::Routine WaitFreeSkill();
  ff::Routine WaitCharge();
  ff::Routine WaitHeal();
  void HIT_int(int d) { HIT(d); }
  void HEAL_int(int a) { HEAL(a); }
  int flashes_ = 0;
};
