#pragma once
// The boss fight: one scene, one fight with no time limit, a party of five against up to five
// monsters of a dungeon stage. It reads the dungeon chosen on the dungeon tab ("DUNGEONTYPE",
// "DUNGEONNUMB"), builds both sides, runs the skill gauges, taps, taunt and revival, and ends in
// a clear (the stage's material, twice with the doubling, and the dungeon progress) or a fail.
//
// Its block is small: the potions and soul stones of the fight, copied from the record at the
// start and written back only by the clear, the fail and the saving exit. While it lives it is
// the purse (record/purse.hpp): those two counters are its own, everything else is the record's.
//
// What the stage battle plays alike is the fight core of battle/: this controller answers the
// fight interface (battle/fight.hpp) that the combatant core, the skill object and its own skill
// gauges (battle/skill_gauge.hpp) ask, and uses the rule cores of battle/combat_rules.hpp and
// battle/combat_math.hpp. What differs is named where it is done: heroes fight at level 1, a
// gauge of 1400, no drops or kill counters, its own play speed, one auto-skill switch for the
// party, notices of hero 2's abilities later, and a fight that ends rather than a wave that
// follows.
//
// Scene setup (scenes/bossplay.cpp): after the rules component and the tables; the slot objects
// carry MonsterScript_bossmode; references missing from the scene are skipped.
#include <array>
#include <string>
#include <vector>

#include "battle/fight.hpp"
#include "battle/skill_gauge.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "record/purse.hpp"

class MonsterScript_bossmode;

// Battle states of the boss fight.
namespace boss_state {
enum Id : int {
  Fighting = 0,
  Paused = 1,
  Recovery = 2,  // the revival popup is open
  Intro = 4,
  Failing = 5,
  Clearing = 6,
  FailScreen = 8,
  ClearScreen = 9,
};
}  // namespace boss_state

// Preference keys of boss mode.
namespace boss_pref {
inline constexpr const char* Type = "DUNGEONTYPE";
inline constexpr const char* Number = "DUNGEONNUMB";
inline constexpr const char* Mode = "MODE";
inline constexpr const char* AutoSkill = "SKILL_AUTO_BOSS";
inline constexpr const char* PlaySpeed = "PLAY_SPD";
inline constexpr const char* Camera = "WideCam";
// Set with the two keys before the ticket is spent, cleared once the fight's result is saved:
// while it is set the game goes back into the fight that was paid for (see Dungeon_Script).
inline constexpr const char* Pending = "DUNGEON_PENDING";
}  // namespace boss_pref

class Gamescript_Boss : public ff::Component, public FightOf<Gamescript_Boss> {
 public:
  class MonsterClass {
   public:
    int MonsterNum = 0;
    std::string MonsterName;
    int M_Lv = 0, M_DAM = 0, M_AS = 0, M_HP = 0, M_DEF = 0, M_GOLD = 0, M_GEM = 0, M_KEY = 0;
    bool DEAD = false;
    int Price_Upgrade = 0;
  };

  FF_PER_ENGINE(Gamescript_Boss*, instance) = nullptr;

  // Scene references.
  ff::Animator* ANI_CAM_SHAKE = nullptr;
  std::array<ff::Object*, 5> PLAYEROB{};
  std::array<ff::Object*, 5> PLAYEROB_TAUNTEF{};
  std::array<ff::Object*, 5> ENEMYOB{};
  std::array<ff::Object*, 5> ENEMYOB_Scale{};  // the part of a monster slot that its kind scales
  std::array<ff::Object*, 5> ENEMYOB_BossEF{}, ENEMYOB_BossEF_AllAttack{}, ENEMYOB_AllAttackEF{};
  std::array<ff::Object*, 5> Sprite_Select{};
  std::array<ff::ProgressBar*, 5> Skill_Bar{};
  std::array<ff::Object*, 5> Skill_Ef{};
  std::array<ff::Sprite*, 5> Skill_Icon{};  // dimmed while charging
  ff::Object* PlayerOb_All = nullptr;
  ff::Object* EnemyOb_All = nullptr;

  int Game_State = boss_state::Intro;
  int ATTIME = 1400;  // boss mode's gauge is longer than the stage battle's
  std::array<float, 5> Skill_Value_Bar{};
  int POTION = 0;
  int SoulStone = 0;
  float TIME_STREAM = 0;  // kept for its name; boss mode does not count play time
  std::array<float, 5> Skill_Time{}, Skill_Time_Stream{}, Skill_Spdup_Time_Stream{};
  int RecHeroNum = 0;
  int NowWave = 0;
  int MAPLV = 0;
  std::array<MonsterClass, 5> Player_Data{};
  std::array<MonsterClass, 5> Enemy_Data{};
  std::array<int, 5> EnemyType{};
  int TargettingNum = 0;
  bool Targetting = false;
  bool Tauntting = false;
  float Taunting_Time_Stream = 0;
  int Taunt_Num = 0;
  int Player_Default_Lv = 100;
  int Map_Type = 0;
  int Map_Number = 0;
  int stage_csv = 1;

  // Header and screens.
  ff::Label* Label_Soulstone = nullptr;
  ff::Label* Label_Potion = nullptr;
  ff::Label* Label_Gem = nullptr;
  ff::Label* Label_Bone = nullptr;
  ff::Label* Label_Gold = nullptr;
  ff::Label* Label_DungeonNumb = nullptr;
  ff::Label* Label_Dps = nullptr;
  ff::Label* Label_DungeonNumb_Clear = nullptr;
  ff::Object* Ob_UI_2x_btn = nullptr;
  ff::Object* Btn_Reward_2x_End = nullptr;
  ff::Object* Ob_UI_2x = nullptr;
  ff::Sprite* Sprite_C_Item_1 = nullptr;
  ff::Sprite* Sprite_C_Item_2 = nullptr;
  ff::Label* Label_C_Item_1 = nullptr;
  ff::Label* Label_C_Item_2 = nullptr;
  int Item_Type = 0;
  int Item_Number = 0;
  ff::Label* Label_DungeonNumb_Over = nullptr;
  std::array<ff::Sprite*, 5> Sprite_Flame_Character{}, Sprite_Flame_bg_Character{}, Sprite_Hero{};
  std::array<ff::Label*, 5> Label_Hero_Name{}, Label_Hero_Plus{};
  int Map_Bg_Number = 1;
  ff::Object* UI_GAME = nullptr;
  ff::Object* UI_PAUSE = nullptr;
  ff::Object* UI_RECOVERY = nullptr;
  ff::Object* UI_WAIT = nullptr;
  ff::Object* UI_OVER = nullptr;
  ff::Object* UI_CLEAR = nullptr;
  ff::Label* Label_Max_Soulstone = nullptr;
  ff::Label* Label_Max_Potion = nullptr;
  ff::Template UI_BOSS_OUT;
  ff::Object* UIRoot = nullptr;  // where the intro banner goes
  ff::Object* OB_CHEST = nullptr;
  float FieldMiddleY = 0;  // world height the camera zooms around

  // Bonuses in GetAdded_Data's order (TimeSpeed left 0); boss mode uses the four critical ones.
  int Addkey = 0, AddDam = 0, AddHp = 0, AddAS = 0, AddCT = 0, AddSDAM = 0, GetGoldPlus = 0, GetBonePlus = 0,
      ReduceUP = 0, TimeSpeed = 0, Persent_Critical = 0, Damage_Critical = 0, Persent_Critical_magic = 0,
      Damage_Critical_magic = 0;
  std::array<int, 20> SP_VALUE{};
  std::array<bool, 20> SP_BOOL{};

  ff::Sprite* Sprite_AutoSkill_Btn = nullptr;
  ff::Sprite* Sprite_Spd_Btn = nullptr;
  ff::Label* Label_Spd = nullptr;
  ff::Sprite* Sprite_Btn_Cam = nullptr;
  ff::Label* Label_Cam = nullptr;
  ff::Object* BTN_AUTOSKILL = nullptr;
  bool Bool_Reward2x_Getted = false;
  std::array<int, 10> GetData_Map_csv{};
  int Max_Potion = 1;
  int Max_Soulstone = 1;
  float Buff_Skill_Charge = 1;

  // Skill looks, element h hero h's (with a Skill_Script_boss on it).
  std::array<ff::Template, 5> Ob_Skill;

  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  // Scene start.
  void SetSpecials();
  void SetMap();
  void SetHeroData();
  void SetEnemyData();
  void MonsterDataSend();
  void SetStaticTexts();
  void SetUI();

  // The fight (the party heal and HealOne are the fight's, battle/fight.hpp).
  void ATTACK_(int value, int type, int playerChar) override;
  void ATTACK_PLAYER(int value, int type, int heroSlot) override;
  void Taunt_Skill(float seconds, int heroSlot) override;
  void Skill_No_Cost(int heroSlot) override;
  void Skill_Coldtime_Down(int heroSlot, float amount) override;
  void CheckAllDeath(bool playerSide) override;
  void CheckTargettingUI();
  void Shake_Cam(int index) override;
  void Recovery_Hero(int heroSlot);
  void recoveryend();
  void toskill_mini(int hero);
  void TapAt(ff::Vec2 world);
  void Update_StreamSkill(float dt);

  // Buttons.
  void topause();
  void tox();
  void toautoskill();
  void tospd();
  void tocam();
  void toexit();
  void toexit_save();
  void to2x();
  void to2x_end();
  void Time_Reset();
  void SetOptionButtons();
  void ApplySpeed();

  // The fight's counters into the record, and the clear's bookkeeping.
  void SetUI_Over();
  void SetUI_Clear();

  MonsterScript_bossmode* Hero(int slot) const;
  MonsterScript_bossmode* Enemy(int slot) const;

  // What the combatants and skills read of the fight.
  bool Fighting() const override { return Game_State == boss_state::Fighting; }
  void TargetFell(int slot) override;
  Combatant* HeroFighter(int slot) const override;
  Combatant* EnemyFighter(int slot) const override;

  // Whether a special ability is owned, its value, and a chance draw for it (0..99 at or below),
  // from the fight's own table (SP_VALUE, SP_BOOL).
  bool Has(fx::Special s) const override { return SP_BOOL[static_cast<std::size_t>(s.index)]; }
  int Value(fx::Special s) const override { return SP_VALUE[static_cast<std::size_t>(s.index)]; }
  bool Roll(fx::Special s) override;

  // The skill gauges' casts and firing.
  SkillGauge& Skills() { return skills_; }

  std::span<const ff::OpEntry> ops() const override;

 private:
  class BossPurse final : public Purse {
   public:
    explicit BossPurse(Gamescript_Boss& g) : g_(g) {}
    double& Amount(Coin c) override;
    int& Amount(Count c) override;
    int Material(int i) const override;
    void SetMaterial(int i, int amount) override;
    void Save() override;

   private:
    Gamescript_Boss& g_;
  };
  BossPurse purse_{*this};
  ff::Routine Intro();
  ff::Routine Wait_Over();
  ff::Routine Wait_Clear();
  // A special's caption over its hero, a while after the start (nothing while "Q_TEXTIMG" is set).
  ff::Routine WaitNotice(double seconds, int style, fx::Special s);
  void applyEnemyLooks(int slot, int type);
  void op_Recovery_Hero(int h) { Recovery_Hero(h); }
  void op_toskill(int h) { toskill_mini(h); }
  void op_Shake_Cam(int i) { Shake_Cam(i); }
  bool ending_ = false;
  int shownState_ = -1;
  mutable std::array<MonsterScript_bossmode*, 5> heroes_{}, enemies_{};
  std::array<int, 4> shownCounts_{-1, -1, -1, -1};  // potions, their cap, soul stones, their cap
  SkillGauge skills_{*this, *this, Skill_Time, Skill_Time_Stream, Ob_Skill};
};

// The boss music: on as the scene starts unless "bgmoff"; muted by the end routines.
class InGameBgm_Boss : public ff::Component {
 public:
  FF_PER_ENGINE(InGameBgm_Boss*, instance) = nullptr;
  std::string thisaudio;
  void awake() override { instance = this; }
  void start() override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void OFFBGM();
  void ONBGM();
};
