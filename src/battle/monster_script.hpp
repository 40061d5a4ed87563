#pragma once
// One fighter of the stage field: a hero slot (PlayerBool) or a monster slot. It reads its
// numbers from the controller's stat records, fills its gauge while the battle runs, attacks,
// takes hits and heals, dies, and as a monster pays out gold and bones.
#include <array>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class MonsterScript : public ff::Component {
 public:
  bool PlayerBool = false;
  bool EnemyAttackALL = false;
  bool Bool_Boss = false;
  int Num = 0;
  ff::Animator* Mon_Ani = nullptr;     // gets "ATTACK"
  ff::Sprite* Sprite_This = nullptr;   // the body's picture: tinted red when hit
  ff::Object* PLAYEROB = nullptr;      // the visible body
  ff::Object* GRAVEOB = nullptr;
  ff::Object* Skill_Pos = nullptr;
  ff::Object* Bar_Hp = nullptr;
  ff::ProgressBar* Bar_Red = nullptr;
  ff::Object* Bar_AS = nullptr;
  ff::ProgressBar* Bar_Red_AS = nullptr;
  ff::Object* Bar_Skill = nullptr;
  ff::Object* Bar_Lv = nullptr;

  int DAM = 0;
  int AS = 0;
  int HP = 0;
  int DEF = 0;
  int GOLD = 0;
  int GEM = 0;
  int KEY = 0;
  int LV = 0;
  bool Death_Bool = false;
  float StreamAS = 0;
  int MaxHP = 0;
  float HpBarValue = 0;
  float AsBarValue = 0;
  int Index_Monster = 1;
  int Rare_Monster = 1;

  // The hero's picture prefix ("K_") for the rank looks; monsters use "Mon_<kind>".
  std::string PicturePrefix;

  void start() override;
  void update(float dt) override;

  void GetData();
  void GetData_NotReset();
  void RESETPLAYER();
  void RESETMON();
  void EMPTY();
  void RESETGAUGE();
  void INGAME_(float dt);
  void ATTACK();
  void HIT(int damage);
  void HIT_NEW(const std::vector<int>& damageAndHero);
  void HIT_SKILL(int damage);
  void HIT_SKILL_NEW(int damage, int hero);
  void TakeDamage(int damage, int style);  // the end every hit shares
  void HEAL(int amount);
  void DEATH();
  void DROPITEM();
  void Ins_Gold_1(ff::Vec2 offset);
  void Ins_Gold_10(ff::Vec2 offset);
  void Ins_Gold_100(ff::Vec2 offset);
  void Ins_Gold_1000(ff::Vec2 offset);
  void SetHpBar();
  void SetAsBar();
  void SetSkillBar() {}
  void ChangeAnimation();
  void DamageRgb();

  // Where effects and numbers appear: the middle of the body.
  ff::Vec2 Center() const;

  std::span<const ff::OpEntry> ops() const override;

 private:
  struct StageGuardHooks;
  ff::Routine DamageRgbRoutine();
  ff::Routine WaitAdded_Attack();
  ff::Routine WaitAdded_Attack_Skill();
  ff::Routine WaitAdded_Attack_Coldtimedown();
  ff::Routine WaitAdded_Attack_Healer();
  void HIT_int(int damage) { HIT(damage); }
  void HEAL_int(int amount) { HEAL(amount); }
  void HIT_NEW_op(std::vector<int> a) { HIT_NEW(a); }
  void loadHeroStats(bool keepDamage);
  void showAlive(bool alive);
  int flashes_ = 0;  // red flashes started; only the newest one clears the tint
  int shownLevel_ = -1;
  std::string shownPicture_;
  int shownKind_ = 0;
};
