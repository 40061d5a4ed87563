#pragma once
// The endless stage battle: the live currency block, the wave flow, the ten combatant slots'
// stat records, targeting and taunt, skills, gains and the battle save.
//
// Scene setup (see scenes/gameplay.cpp): one Game_Script on its own object, after the rules
// component and the tables (both required); the slot objects carry MonsterScript; the references
// below are filled by the scene. A missing widget reference is skipped.
//
// While it lives it is the purse (record/purse.hpp): every screen reaches the live block through
// Purse::Current(), and its menu through the Battle_Menu seam, so the battle includes no screen.
//
// It is one of the two fights (battle/fight.hpp): its combatants, skill objects and skill gauges
// are the cores boss mode shares, asking it what they ask of a fight.
//
// The class is split by subject: game_script.cpp (start-up, stat records, the battle save, the
// frame), game_script_waves.cpp, game_script_targeting.cpp, game_script_skills.cpp,
// game_script_gains.cpp, game_script_purchases.cpp and game_script_popups.cpp.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_states.hpp"
#include "battle/fight.hpp"
#include "battle/skill_gauge.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "record/purse.hpp"

class MonsterScript;

class Game_Script : public ff::Component, public FightOf<Game_Script> {
 public:
  class MonsterClass {
   public:
    int MonsterNum = 0;
    std::string MonsterName;
    int M_Lv = 0;
    int M_DAM = 0;
    int M_AS = 0;
    int M_HP = 0;
    int M_DEF = 0;
    int M_GOLD = 0;
    int M_GEM = 0;
    int M_KEY = 0;
    bool DEAD = false;
    int Price_Upgrade = 0;
  };

  FF_PER_ENGINE(Game_Script*, instance) = nullptr;
  // game_state::Running, PartyWiped or WaveCleared.
  FF_PER_ENGINE(int, Game_State) = game_state::Running;

  // The live currency block and counters.
  double GOLD = 0;
  double GEM = 0;
  double KEY = 0;
  double BONE = 0;
  int POTION = 0;
  int SoulStone = 0;
  double HONER = 0;
  std::vector<int> Material_Armor = std::vector<int>(30);
  int RAIDTICKET = 0;
  float TIME_STREAM = 0;
  int Q_DUNGEON_CLEAR = 0;
  int Q_KILLMONSTER = 0;
  int Q_VIEWVIDEO = 0;

  bool TestMode = false;
  // Gauge units of one attack: heroes gain 350..750 a second at first, so one attack every
  // 1.3 to 2.9 seconds.
  int ATTIME = 1000;
  int Popup_State = battle_popup::None;
  std::array<MonsterClass, 5> Player_Data{};
  std::array<MonsterClass, 5> Enemy_Data{};
  std::vector<int> EnemyType = std::vector<int>(5);
  int MAPLV = 0;
  int TargettingNum = 0;
  bool Targetting = false;
  bool Tauntting = false;
  float Taunting_Time_Stream = 0;
  int Taunt_Num = 0;
  std::vector<float> Skill_Time = std::vector<float>(5);
  std::vector<float> Skill_Time_Stream = std::vector<float>(5);
  std::vector<float> Skill_Spdup_Time_Stream = std::vector<float>(5);
  std::vector<float> Skill_Value_Bar = std::vector<float>(5);
  int RecHeroNum = 0;
  int NowWave = 1;
  int stage_csv = 1;
  int Addkey = 0, AddDam = 0, AddHp = 0, AddAS = 0, AddCT = 0, AddSDAM = 0, GetGoldPlus = 0, GetBonePlus = 0,
      ReduceUP = 0, Persent_Critical = 0, Damage_Critical = 0, Persent_Critical_magic = 0, Damage_Critical_magic = 0;
  int TimeSpeed = 0;
  bool Bool_GameOver = false;
  float Buff_Skill_Charge = 1;
  int MAP_BG_INDEX = 1;

  // Scene references.
  ff::Animator* ANI_CAM_SHAKE = nullptr;
  ff::Animator* BlackAni = nullptr;
  std::array<ff::Object*, 5> PLAYEROB{};
  std::array<ff::Object*, 5> ENEMYOB{};
  std::array<ff::Object*, 5> ENEMYOB_Scale{};  // the part of a monster slot that the type scales
  std::array<ff::Object*, 5> PLAYEROB_TAUNTEF{};
  std::array<ff::Object*, 5> ENEMYOB_BossEF{};
  std::array<ff::Object*, 5> ENEMYOB_BossEF_AllAttack{};
  std::array<ff::Object*, 5> ENEMYOB_AllAttackEF{};
  std::array<ff::Object*, 5> Sprite_Select{};
  std::array<ff::ProgressBar*, 5> Slider_Skill{};
  std::array<ff::Sprite*, 5> Sprite_Skill_Button{};
  std::array<ff::Object*, 5> Skill_Button{};
  std::array<ff::Label*, 5> Label_Skill_Time{};
  std::array<ff::Label*, 5> Label_Skill_Name{};
  std::array<ff::Label*, 5> Label_Skill_Ability{};
  std::array<ff::Label*, 5> Label_Skill_Coldtime{};
  std::array<ff::Label*, 5> Label_Skill_Spd_Up{};
  std::array<ff::Object*, 5> Skill_Ef{};
  std::array<ff::Object*, 5> Skill_Bar{};
  std::array<ff::Object*, 5> Hero_Level_Button{};  // each hero's one-level button, flashed by a purchase
  ff::Object* PlayerOb_All = nullptr;
  ff::Object* EnemyOb_All = nullptr;
  ff::Object* ChestOb = nullptr;
  ff::Object* OB_MAP = nullptr;
  std::array<ff::Object*, 12> UI_POPUP{};
  std::array<ff::Label*, 6> Label_Infor{};

  // Templates of the skill objects (element h is hero h's skill) and of the pickups, used when
  // the object catalogue has none.
  std::array<ff::Template, 5> Skill_Templates;

  Game_Script();
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  // Start-up and records.
  void StartUserData();
  void GetArtipactData();
  void SetHeroData();
  void SetHeroData_One(int hero);
  void SetHeroData_NotReset();
  void SetEnemyData();
  void MonsterDataSend();
  void PlayerDataSend();
  void DataGet();
  void resetgauge();

  // Wave flow.
  void NextWave();
  void NextWave_Boss_Backup();
  void EnterWave();  // what NextWave and NextWave_Boss_Backup share once NowWave is set
  void NextWave_Over();
  void NextWave_Boss();
  void CheckClearStage();
  ff::Routine WaitNextWave();
  ff::Routine Wait_Over_Stage();
  void Cal_StageAndReset();
  void All_Deactive_UI();
  void Change_Bg();

  // Controls.
  void torestart();
  void tolv1();
  void toreset();
  void Recovery_Hero(int hero);
  void Revive_Hero(int hero);
  void recoveryend();
  void Upgrade_Hero(int hero);
  void Upgrade_Hero_all(int hero);
  void PLAYDATASAVE();
  void topause();
  void tolang();
  void tosave_popup();
  void toload_popup();
  void toinfor();
  void toinfor_data();
  void toexit_inven();
  // The exit confirmation's "leave": saves, then quits the game.
  void toexit_game();
  void toreset_inven();
  void tox();
  void tox_recovery();
  void btn_tox_rec();
  void SetInforData();
  void BackKey();
  void SetUI_POPUP();
  void Dps_Rank();

  // Gains (and the kill hooks).
  void GetGem_InGame(int n);
  void GetGem_InGame_nosave(int n);
  void GetBone_InGame(int n);
  void GetRaid_Ticket(int n);
  void Get_SoulStone(int n);
  // Rebirth (game_script_rebirth.cpp).
  void torebirth();
  void rebirth();
  void rebirth2x();
  void rebirth_orbitads_view();
  void rebirth_orbitads();
  ff::Routine WaitRebirth();
  // The panel's reward labels, buttons and lock (the first steps of torebirth); the panel calls
  // it each time it is shown.
  void SetUI_Rebirth();
  // The rebirth panel's widgets, filled by the menu.
  ff::Label* Label_Rebirth = nullptr;
  ff::Label* Label_Rebirth2x = nullptr;
  ff::Label* Label_Rebirth_orbitads = nullptr;
  ff::Object* BTN_REBIRTH_ACTIVE = nullptr;
  ff::Object* BTN_REBIRTH_DEACTIVE = nullptr;
  ff::Label* Label_Rebirth_Locked = nullptr;
  ff::Sprite* Sprite_Rebirth_Gem_Btn = nullptr;
  // Told of every rebirth as it is granted (the reward history listens): the wave, keys and honor.
  std::function<void(int wave, double keys, int honor)> Rebirth_Granted;
  // The keys a rebirth granted, whole, as a decimal text (the hand-over key "KEY_INS" is an
  // integer and stops at its range), for the rebirth screen's count.
  static constexpr const char* kKeyAmountKey = "KEY_AMOUNT_INS";

  void Death_Enemy_Normal();
  void Death_Enemy_Boss();
  void ChestIn();
  void ChestOut();

  // Attacks, targeting, taunt and heal (the party heal and HealOne are the fight's, battle/fight.hpp).
  void ATTACK_(int value, int type, int side) override;
  void CheckAttack_Enemy(int value, int type);
  void ATTACK_PLAYER(int value, int type, int hero) override;
  void CheckAttack_Player_New(int value, int type, int hero);
  void CheckAllDeath(bool heroSide) override;
  void Taunt_Skill(float seconds, int hero) override;
  void TargettingAttack();
  void CheckTargettingUI();

  // Skills.
  void DataGetSkill();
  void SetSkillText();
  void Update_StreamSkill(float dt);
  // Its three steps for skill i: the charge rule (true when full), the bar, button and
  // countdown, and the automatic casts the switches allow.
  bool ChargeSkill(int i, float dt);
  void ShowSkillCharge(int i, bool full);
  void AutoCast();
  void CountDownTaunt(float dt);
  void SetSkillBar();
  void toskill(int hero);
  void toskill_mini(int hero);
  void Skill_No_Cost(int hero) override;
  void Skill_Coldtime_Down(int hero, float seconds) override;
  ff::Routine WAIT_SP_2_2();
  ff::Routine WAIT_SP_2_3();
  // The skill gauges' casts and firing.
  SkillGauge& Skills() { return skills_; }

  void Shake_Cam(int kind) override;

  // The combatant of a slot, or null.
  MonsterScript* Hero(int slot) const;
  MonsterScript* Enemy(int slot) const;

  // What the combatants and skills read of the battle.
  bool Fighting() const override { return Game_State == game_state::Running; }
  // The priest's party heal cast just before a wave's end still lands.
  bool LandsAfterFight(int hero) const override { return hero == 3 && Game_State == game_state::WaveCleared; }
  void TargetFell(int slot) override;
  bool Has(fx::Special s) const override;
  int Value(fx::Special s) const override;
  bool Roll(fx::Special s) override;
  Combatant* HeroFighter(int slot) const override;
  Combatant* EnemyFighter(int slot) const override;

  // Whether an overlay of the in-game menu is open over the battle.
  bool OverlayOpen() const;

  // Kills by rarity, the counters the fast quests will read.
  int KillsNormal = 0;
  int KillsBoss = 0;

  std::span<const ff::OpEntry> ops() const override;

 private:
  // Operation wrappers with the one argument a relay can carry.
  void op_toskill(int hero) { toskill(hero); }
  void op_Upgrade_Hero(int hero) { Upgrade_Hero(hero); }
  void op_Upgrade_Hero_all(int hero) { Upgrade_Hero_all(hero); }
  void op_Recovery_Hero(int hero) { Recovery_Hero(hero); }
  void op_Shake_Cam(int kind) { Shake_Cam(kind); }
  // The live block as the purse the screens use.
  class LivePurse final : public Purse {
   public:
    explicit LivePurse(Game_Script& g) : g_(g) {}
    double& Amount(Coin c) override;
    int& Amount(Count c) override;
    int Material(int i) const override;
    void SetMaterial(int i, int amount) override;
    void Save() override { g_.PLAYDATASAVE(); }

   private:
    Game_Script& g_;
  };
  LivePurse purse_{*this};
  void applyEnemyMarks(int slot, int type);
  void Rebirth_Perform(int keyType);
  void ShowLevelBought(int hero);
  void buildTestButtons();
  bool mayCast(int hero) const;
  int shownPopup_ = -1;
  std::array<int, 5> shownTime_{-1, -1, -1, -1, -1};
  std::array<ff::ProgressBar*, 5> skillBars_{};
  mutable std::array<MonsterScript*, 5> heroes_{};
  mutable std::array<MonsterScript*, 5> enemies_{};
  SkillGauge skills_{*this, *this, Skill_Time, Skill_Time_Stream, Skill_Templates};
};
