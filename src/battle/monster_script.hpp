#pragma once
// One fighter of the stage field: a hero slot (PlayerBool) or a monster slot. The fight itself
// (gauge, attack, hits, heals, death) is the combatant core (battle/combatant.hpp); this adds
// what only the stage battle has: the numbers of a hero's level and a monster's wave, the level
// plate, the monster looks by kind, and a monster's payout of gold and bones.
#include <string>
#include <vector>

#include "battle/combatant.hpp"

class MonsterScript : public Combatant {
 public:
  bool Bool_Boss = false;
  int LV = 0;
  int Index_Monster = 1;
  int Rare_Monster = 1;

  void start() override;

  void GetData() override;
  void GetData_NotReset();
  void RESETMON();
  void RESETGAUGE();
  using Combatant::HIT_NEW;
  void HIT_NEW(const std::vector<int>& damageAndHero);
  void HIT_SKILL(int damage);
  void DROPITEM() override;
  void Ins_Gold_1(ff::Vec2 offset);
  void Ins_Gold_10(ff::Vec2 offset);
  void Ins_Gold_100(ff::Vec2 offset);
  void Ins_Gold_1000(ff::Vec2 offset);
  void SetSkillBar() {}
  void ChangeAnimation();

  ff::Vec2 Center() const override;

  std::span<const ff::OpEntry> ops() const override;

 protected:
  Fight* fight() const override;

 private:
  void HIT_int(int damage) { HIT(damage); }
  void HEAL_int(int amount) { HEAL(amount); }
  void HIT_NEW_op(std::vector<int> a) { HIT_NEW(a); }
  void loadHeroStats(bool keepDamage);
  int shownLevel_ = -1;
  std::string shownPicture_;
  int shownKind_ = 0;
};
