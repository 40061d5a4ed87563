#pragma once
// What a combatant, a skill and the skill gauges ask of the fight they are in. The stage battle
// (Game_Script) and the boss fight (Gamescript_Boss) each answer it from their own state; the
// rules that ask are written once: the combatant core (battle/combatant.hpp), the skill object
// (battle/fight_skill.hpp) and the skill gauges (battle/skill_gauge.hpp).
//
// The operations keep the names both controllers answer to by message; the queries are the
// fields a combatant reads, each controller's own.
#include <cstddef>

#include "battle/feedback_ids.hpp"

class Combatant;

namespace combat {
// The critical figures of the party's artifacts: a blow's chance and extra percent, a skill's.
struct Criticals {
  int chance = 0, extra = 0, skillChance = 0, skillExtra = 0;
};
// The player's tapped target.
struct Target {
  bool on = false;
  int slot = 0;
};
// A running taunt and its hero.
struct Taunt {
  bool on = false;
  int hero = 0;
};
}  // namespace combat

class Fight {
 public:
  virtual ~Fight() = default;

  // The fight runs: gauges fill, skills charge and land.
  virtual bool Fighting() const = 0;
  // Whether hero h's skill, cast just before the fight stopped running, still lands.
  virtual bool LandsAfterFight(int /*hero*/) const { return false; }
  // Gauge units of one attack (ATTIME).
  virtual int GaugeLength() const = 0;
  virtual combat::Criticals CriticalFigures() const = 0;
  virtual combat::Target PlayerTarget() const = 0;
  virtual combat::Taunt TauntState() const = 0;
  // A monster fell: the player's target goes with it.
  virtual void TargetFell(int slot) = 0;
  // A blow found the target dead: the target is dropped (the mark follows on the next frame).
  virtual void DropTarget() = 0;
  // The damage of hero h's record, the base of its skill's strength.
  virtual int HeroDamage(int hero) const = 0;

  // The party's special abilities: owned, their value, and a chance draw (0..99, at or below).
  virtual bool Has(fx::Special s) const = 0;
  virtual int Value(fx::Special s) const = 0;
  virtual bool Roll(fx::Special s) = 0;

  // The combatants of the field; null for a slot with none.
  virtual Combatant* HeroFighter(int slot) const = 0;
  virtual Combatant* EnemyFighter(int slot) const = 0;
  bool HeroAlive(int slot) const;
  bool EnemyAlive(int slot) const;

  // Blows: a monster's on the heroes (type 0 one, 1 all; side 0), a hero's on the monsters.
  virtual void ATTACK_(int value, int type, int side) = 0;
  virtual void ATTACK_PLAYER(int value, int type, int hero) = 0;
  // Where blows land, alike in both fights. A monster's: type 0 one hero, drawn while the fight
  // runs (the taunter while it lives), type 1 every living hero. A hero's: type 0 the player's
  // target or a drawn living monster, type 1 every monster slot (the dead ignore it).
  void StrikeHeroes(int value, int type);
  void StrikeMonsters(int value, int type, int hero);
  // The party heal (type 4): every living hero gains the heal skill's percent of its health.
  void CheckAttack_Player(int value, int type);
  // Hero h gains `percent` percent of its health, if alive.
  void HealOne(int hero, int percent);
  virtual void Taunt_Skill(float seconds, int hero) = 0;
  // A cast that costs nothing and checks nothing; skill charge added (capped on the next frame).
  virtual void Skill_No_Cost(int hero) = 0;
  virtual void Skill_Coldtime_Down(int hero, float seconds) = 0;
  // A combatant died: the fight checks whether its side is gone.
  virtual void CheckAllDeath(bool heroSide) = 0;
  virtual void Shake_Cam(int kind) = 0;
};

// The queries both controllers answer alike from their fields of the same names (ATTIME, the
// four critical figures, Targetting and TargettingNum, Player_Data): a controller derives from
// FightOf<itself>.
template <class Controller>
class FightOf : public Fight {
 public:
  int GaugeLength() const override { return self().ATTIME; }
  combat::Criticals CriticalFigures() const override {
    const Controller& c = self();
    return {c.Persent_Critical, c.Damage_Critical, c.Persent_Critical_magic, c.Damage_Critical_magic};
  }
  combat::Target PlayerTarget() const override { return {self().Targetting, self().TargettingNum}; }
  combat::Taunt TauntState() const override { return {self().Tauntting, self().Taunt_Num}; }
  void DropTarget() override { static_cast<Controller&>(*this).Targetting = false; }
  int HeroDamage(int hero) const override {
    return hero >= 0 && hero < 5 ? self().Player_Data[static_cast<std::size_t>(hero)].M_DAM : 0;
  }
  // Takes the thirteen artifact and power-up figures, in the order the rules give them (keys,
  // damage, health, attack speed, skill charge, skill damage, gold, bones, price cut, the four
  // critical figures).
  template <class Figures>
  void TakeAddedFigures(const Figures& b) {
    Controller& c = static_cast<Controller&>(*this);
    int* out[13] = {&c.Addkey,
                    &c.AddDam,
                    &c.AddHp,
                    &c.AddAS,
                    &c.AddCT,
                    &c.AddSDAM,
                    &c.GetGoldPlus,
                    &c.GetBonePlus,
                    &c.ReduceUP,
                    &c.Persent_Critical,
                    &c.Damage_Critical,
                    &c.Persent_Critical_magic,
                    &c.Damage_Critical_magic};
    for (std::size_t i = 0; i < 13; ++i) *out[i] = b[i];
  }

 private:
  const Controller& self() const { return static_cast<const Controller&>(*this); }
};
