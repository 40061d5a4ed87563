#pragma once
// The numbers the battle names its feedback by. They are entry numbers of the scenes' catalogues
// and sound lists and of the special-ability table, so they never move; a name is only a way to
// write one. Each group is a plain enum in a namespace of its own, so a value is an int wherever
// the catalogues and the fx calls take one, and `Count` is the length of the list it indexes.

namespace fx {

// Manager_Effect.EF_ETC: field effects (fx::Effect).
namespace effect {
enum Id : int {
  LevelUp = 0,
  Rebirth = 1,
  Sparkle = 2,  // held by the catalogue; the battle never asks for it
  ButtonFlash = 3,
  SkillCast = 4,
  Defeat = 5,
  Revive = 6,
  Potion = 7,
  PartyHeal = 8,
  ChestOpen = 9,
  Death = 10,
  Count = 11,
};
}  // namespace effect

// Manager_Effect.EF_UI: banners (fx::Banner).
namespace banner {
enum Id : int {
  StageCleared = 0,
  Defeat = 1,
  StageStart = 2,
  BossWave = 3,
  Count = 4,
};
}  // namespace banner

// Manager_Effect.EF_TEXT: floating-number styles (fx::Number).
namespace number {
enum Id : int {
  HeroHurt = 0,
  Spare = 1,  // drawn as a monster's hurt; the battle never asks for it
  MonsterHurt = 2,
  SkillDamage = 3,
  Heal = 4,
  Critical = 5,
  MagicCritical = 6,
  Count = 7,
};
}  // namespace number

// Manager_Effect.SFX_EF: the battle's sounds (fx::BattleSfx).
namespace battle_sound {
enum Id : int {
  SkillCast = 0,
  Hit = 1,
  HitMagic = 2,
  HitCritical = 3,
  MonsterDeath = 4,
  ChestOpen = 5,
  HeroDeath = 6,
  Revive = 7,
  PartyHeal = 8,
  Potion = 9,
  StageClear = 10,
  Defeat = 11,
  Rebirth = 12,
  Count = 13,
};
}  // namespace battle_sound

// Manager_Effect2.SFX_EF (fx::PickupSfx).
namespace pickup_sound {
enum Id : int {
  Coin = 0,
  Count = 1,
};
}  // namespace pickup_sound

// EffectManager.AudioSound_ (fx::Sound); the numbers between are silent.
namespace sound {
enum Id : int {
  Click = 0,
  Gain = 1,  // a gain or a purchase
  Error = 2,
  LevelUp = 4,  // a hero's level
  MineTap = 6,
  RewardClaimed = 10,
  Count = 11,
};
}  // namespace sound

// EffectManager.AudioSound_Error (fx::ErrorSound).
namespace error_sound {
enum Id : int {
  Refused = 0,
  Count = 1,
};
}  // namespace error_sound

// UIEF_W_Script.PlaySfx: the menu's effect sounds.
namespace menu_sound {
enum Id : int {
  Heal = 0,
  Revive = 1,
  Count = 2,
};
}  // namespace menu_sound

// EffectManager.SystemMessage: the kind of a message, which is its colour.
namespace message {
enum Id : int {
  Neutral = 0,  // white
  Refusal = 1,  // red
  Gain = 2,     // green
  Notice = 3,   // gold
  Count = 4,
};
}  // namespace message

// Game_Script.Shake_Cam: the camera shakes, the triggers "CAM_0".."CAM_2" of AddCameraShake.
namespace shake {
enum Id : int {
  Jolt = 0,    // deaths and taunts
  Heavy = 1,   // attack skills
  Rumble = 2,  // a long one; the battle does not use it
  Count = 3,
};
}  // namespace shake

// EffectManager.POPUP_SYSMSG: the gain popup of a currency.
namespace gain {
enum Id : int {
  Gold = 0,
  Gems = 1,
  Count = 2,
};
}  // namespace gain

// Special-ability captions (UIEF_W_Script.Text_Passive, EffectManager.System_Text_Passive): the
// style is the caption's colour.
namespace passive {
enum Id : int {
  Yellow = 0,
  Blue = 1,
  Green = 2,
  Orange = 3,
  Count = 4,
};
}  // namespace passive

// A special ability: ability `slot` (0..3) of hero `hero`, entry `index` = 4 x hero + slot of
// the special-ability table (SP_VALUE / SP_BOOL). Its caption names it by hero and slot.
struct Special {
  int index;
  int hero;
  int slot;
};
constexpr Special SpecialOf(int hero, int slot) { return {4 * hero + slot, hero, slot}; }

namespace special {
inline constexpr Special ExtraAttack = SpecialOf(0, 0);        //  0: hero 0 strikes once more
inline constexpr Special SkillRecharge = SpecialOf(0, 1);      //  1: hero 0's skill ready again after a cast
inline constexpr Special Guard = SpecialOf(0, 2);              //  2: hero 0 takes less from a blow
inline constexpr Special SkillAfterAttack = SpecialOf(0, 3);   //  3: a free cast of hero 0's skill
inline constexpr Special SkillAfterCast = SpecialOf(1, 0);     //  4: hero 1's cast costs nothing
inline constexpr Special ChestGem = SpecialOf(1, 1);           //  5: a gem from the chest
inline constexpr Special ChestGold = SpecialOf(1, 2);          //  6: more gold from the chest
inline constexpr Special ChestChance = SpecialOf(1, 3);        //  7: the chest shows more often
inline constexpr Special SlowMonsters = SpecialOf(2, 0);       //  8: monsters attack slower
inline constexpr Special FrailMonsters = SpecialOf(2, 1);      //  9: monsters have fewer hit points
inline constexpr Special WeakMonsters = SpecialOf(2, 2);       // 10: monsters strike softer
inline constexpr Special ChargeAfterAttack = SpecialOf(2, 3);  // 11: hero 2's skill charge gains 2 s
inline constexpr Special WaveSkip = SpecialOf(3, 0);           // 12: the next wave is skipped
inline constexpr Special SkillWhenHurt = SpecialOf(3, 1);      // 13: a blow gives hero 3 a free cast
inline constexpr Special Evade = SpecialOf(3, 2);              // 14: hero 3 dodges a blow
inline constexpr Special HealAfterAttack = SpecialOf(3, 3);    // 15: a hero healed after hero 3's blow
inline constexpr Special Dodge = SpecialOf(4, 0);              // 16: hero 4 dodges a blow
inline constexpr Special Toughness = SpecialOf(4, 1);          // 17: hero 4 takes less from a blow
inline constexpr Special Counter = SpecialOf(4, 2);            // 18: hero 4 strikes back
inline constexpr Special HealWhenHurt = SpecialOf(4, 3);       // 19: hero 4 heals when struck
inline constexpr int Count = 20;
}  // namespace special

}  // namespace fx
