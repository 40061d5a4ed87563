#pragma once
// One fighter of the boss fight, a hero (PlayerBool) or a monster slot. The fight itself (gauge,
// attack, hits, heals, death) is the combatant core the stage battle plays too
// (battle/combatant.hpp), over the boss controller's records and ability table; this adds what
// boss mode does its own way: heroes take over their level-1 numbers, monsters have no level
// plate and no drops, and the body sits a little higher.
#include "battle/combatant.hpp"

class MonsterScript_bossmode : public Combatant {
 public:
  void GetData() override;
  void RESETMON();

  ff::Vec2 Center() const override;
  std::span<const ff::OpEntry> ops() const override;

 protected:
  Fight* fight() const override;

 private:
  void HIT_int(int d) { HIT(d); }
  void HEAL_int(int a) { HEAL(a); }
};
