#pragma once
// One fighter of a fight, a hero slot (PlayerBool) or a monster slot: what the stage battle's
// MonsterScript and boss mode's MonsterScript_bossmode play alike, written once. It fills its
// gauge while its fight runs, attacks, takes blows, skill hits and heals, and dies; a struck hero
// uses the party's defensive abilities and a hero's attack its follow-ups (battle/combat_rules.hpp).
//
// Each kind of fighter says which fight it is in, where its middle is and how it takes over its
// numbers; the stage battle's monsters also pay out when they die (DROPITEM).
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Fight;

class Combatant : public ff::Component {
 public:
  bool PlayerBool = false;
  bool EnemyAttackALL = false;
  int Num = 0;
  ff::Animator* Mon_Ani = nullptr;    // gets "ATTACK"
  ff::Sprite* Sprite_This = nullptr;  // the body's picture: tinted red when hit
  ff::Object* PLAYEROB = nullptr;     // the visible body
  ff::Object* GRAVEOB = nullptr;
  ff::Object* Skill_Pos = nullptr;
  ff::Object* Bar_Hp = nullptr;
  ff::ProgressBar* Bar_Red = nullptr;
  ff::Object* Bar_AS = nullptr;
  ff::ProgressBar* Bar_Red_AS = nullptr;
  ff::Object* Bar_Skill = nullptr;
  ff::Object* Bar_Lv = nullptr;
  // A hero's picture prefix ("K_") for the rank looks; monsters use "Mon_<kind>".
  std::string PicturePrefix;
  ff::Color baseTint = ff::colors::white;  // the body's colour, back after each red flash

  int DAM = 0;
  int AS = 0;
  int HP = 0;
  int DEF = 0;
  int GOLD = 0;
  int GEM = 0;
  int KEY = 0;
  bool Death_Bool = false;
  float StreamAS = 0;
  int MaxHP = 0;
  float HpBarValue = 0;
  float AsBarValue = 0;

  // The gauge fills only while the fight runs.
  void update(float dt) override;
  void INGAME_(float dt);

  // Takes over the slot's numbers from the controller's records.
  virtual void GetData() = 0;
  void RESETPLAYER();
  void EMPTY();
  void ATTACK();
  // A monster's blow on a hero; a hero's blow on a monster (with the striking hero, whose plus
  // level raises a critical); a hero's skill on a monster.
  void HIT(int damage);
  void HIT_NEW(int damage, int hero);
  void HIT_SKILL_NEW(int damage, int hero);
  void HEAL(int amount);
  void DEATH();
  // A fallen monster's payout; nothing by default.
  virtual void DROPITEM() {}
  void SetHpBar();
  void SetAsBar();
  void DamageRgb();

  // Where effects and numbers appear: the middle of the body.
  virtual ff::Vec2 Center() const = 0;

 protected:
  virtual Fight* fight() const = 0;
  // Every kind of hit alike: the flash, the spark, the critical draw (only a monster takes a
  // critical), the number, the loss and death at zero. `plusExtra` adds to the critical percent.
  enum class Blow { Normal, Skill };
  void Strike(int damage, Blow blow, int plusExtra, bool criticalSound);
  void Step(Fight& f, float dt);
  void TakeDamage(int damage, int style);
  void showAlive(bool alive);
  // The striking hero's extra critical percent from its plus level (element 3 blows, 4 skills).
  static int PlusBonus(int hero, int element);

 private:
  struct GuardHooks;
  ff::Routine DamageRgbRoutine();
  ff::Routine WaitAdded_Attack();
  ff::Routine WaitAdded_Attack_Skill();
  ff::Routine WaitAdded_Attack_Coldtimedown();
  ff::Routine WaitAdded_Attack_Healer();
  int flashes_ = 0;  // red flashes started; only the newest one clears the tint
};
