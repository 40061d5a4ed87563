/*
 * Computes game numbers on demand from the live player record and the loaded reference tables,
 * keeping no formula result except the bonus block. Levels in the record pass through AV and PV
 * into GetAdded_Data, whose array heroData, the skill strength, the level-up price and the rebirth
 * keys then read by position. The party damage sums are built on heroData, and the gold rewards on
 * those sums. awake has to run before R() can hand the component out, and the tables have to be
 * loaded before a method that reads them is called. Numbers that a method checks itself give zeros
 * or a fallback text when out of range, while a missing table row throws.
 */
#include "rules/data_base_script.hpp"

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/formatting.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

// R() calls this when `instance` is null. Because it never returns, R() can dereference the
// pointer right after the check.
void NoRulesComponent() {
  throw std::logic_error(
      "this scene needs a rules component (DataBaseScript), created before the component that uses it");
}

using rules::add;
using rules::at;
using rules::fmul;
using rules::fprod;
using rules::ftrunc;
using rules::mul;
using rules::pct;
using rules::sub;

namespace {

constexpr int kHeroes = tables::kHeroes;

bool isHero(int h) { return tables::IsHero(h); }

// Monster level brackets: up to upTo inclusive, the first that holds the level wins.
struct Bracket {
  int upTo;
  float damage;
  float hp;
  float gold;
};
// Rows must stay in ascending order of upTo, since bracketOf stops at the first match. Level 100
// takes the first row and 101 the second.
constexpr Bracket kBrackets[] = {
    {100, 0.04f, 0.06f, 0.2f},   {200, 0.04f, 0.15f, 0.22f},  {300, 0.04f, 0.3f, 0.22f},
    {400, 0.04f, 0.5f, 0.22f},   {500, 0.04f, 0.8f, 0.22f},   {600, 0.04f, 1.5f, 0.22f},
    {700, 0.04f, 3.0f, 0.22f},   {800, 0.04f, 4.0f, 0.22f},   {900, 0.025f, 100.0f, 0.3f},
    {1000, 0.04f, 5.0f, 0.22f},  {1100, 0.035f, 6.0f, 0.22f}, {1200, 0.035f, 7.0f, 0.22f},
    {1300, 0.03f, 8.0f, 0.22f},  {1400, 0.03f, 9.0f, 0.22f},  {1500, 0.03f, 10.0f, 0.22f},
    {1600, 0.03f, 15.0f, 0.22f}, {1700, 0.03f, 20.0f, 0.22f}, {1800, 0.03f, 25.1f, 0.22f},
    {1900, 0.03f, 30.0f, 0.22f}, {2000, 0.03f, 40.0f, 0.22f}, {INT_MAX, 0.025f, 100.0f, 0.3f},
};

// Zero and negative levels land in the first row. The INT_MAX row matches whatever is left, so the
// loop always returns and the last line only gives the function a value on every path.
const Bracket& bracketOf(int level) {
  for (const Bracket& b : kBrackets)
    if (level <= b.upTo) return b;
  return kBrackets[std::size(kBrackets) - 1];
}

// Hit points that would leave the 32-bit range are capped at a billion instead.
constexpr int kHpCap = 1000000000;
// The product is tested before ftrunc because converting an out-of-range float to an integer is
// undefined. The sum is then taken in 64 bits so that it can be tested as well: base 2000000000
// plus product 1000000000 does not fit and gives kHpCap. The cap is a substitute, not a ceiling,
// so a sum of 2000000000 is returned unchanged.
int scaledHp(int base, float product) {
  if (!rules::fitsInt(product)) return kHpCap;
  const std::int64_t sum = static_cast<std::int64_t>(base) + ftrunc(product);
  if (sum > INT32_MAX || sum < INT32_MIN) return kHpCap;
  return static_cast<int>(sum);
}

// Monster 0 stands for no monster and gives null, which the two callers treat differently. Any
// other number without a row throws. The pointer refers into the table itself, so it must not
// outlive the table.
const RefMonster* monsterRow(const DataTableManager& t, int m) {
  if (m == 0) return nullptr;
  auto it = t.refMonster.find(m);
  if (it == t.refMonster.end()) throw std::out_of_range(ff::cat("monster ", m, " is not in the monster table"));
  return &it->second;
}

// Plus milestones: needed plus level, bonus type, bonus %.
constexpr std::array<int, 3> kPlusMilestones[10] = {{10, 0, 30}, {20, 1, 30}, {30, 2, 15}, {40, 3, 30}, {50, 4, 30},
                                                    {60, 0, 60}, {70, 1, 60}, {80, 2, 30}, {90, 3, 60}, {100, 4, 60}};
// Names of the plus bonus types 0-4 (data texts).
constexpr int kPlusTypeText[5] = {52, 53, 54, 9, 11};

// Points into the live record rather than at a copy; null means h is not a hero.
const std::vector<std::int32_t>* heroArmor(const GameData& g, int h) {
  switch (h) {
    case 0: return &g.Hero_A_1;
    case 1: return &g.Hero_A_2;
    case 2: return &g.Hero_A_3;
    case 3: return &g.Hero_A_4;
    case 4: return &g.Hero_A_5;
    default: return nullptr;
  }
}

}  // namespace

// The component that awakes last owns `instance`.
void DataBaseScript::awake() {
  instance = this;
  for (int i = 0; i < kHeroes; ++i) {
    String_Auto_Potion[i] = ff::cat("POTION_AUTO_", i);
    String_Auto_Potion_Value[i] = ff::cat("POTION_USE_FLOAT_", i);
    String_Auto_Skill[i] = ff::cat("SKILL_AUTO_", i);
  }
}

void DataBaseScript::onDestroy() {
  // A component that has already been replaced by a newer one must not clear the newer one's
  // registration.
  if (instance == this) instance = nullptr;
}

GameData& DataBaseScript::record() { return DataManager::Instance().gameData; }

DataTableManager& DataBaseScript::tables() {
  if (!DataTableManager::instance) throw std::logic_error("the reference tables are not loaded");
  return *DataTableManager::instance;
}

// Artifact numbers start at 0 but table keys at 1, so artifact 0 is row 1. The returned reference
// is into the table.
const RefArtifact& DataBaseScript::artifact(int n) const {
  const auto& rows = tables().refArtifact;
  const int key = add(n, 1);  // wraps like every rule: artifact 2^31-1 is no row either
  auto it = rows.find(key);
  if (it == rows.end())
    throw std::out_of_range(ff::cat("artifact ", n, " is not in the artifact table (no row ", key, ")"));
  return it->second;
}

int DataBaseScript::AV(int n) const { return GetArtipactValue(n, at(record().ArtipactLv, n)); }

int DataBaseScript::PV(int k) const { return Get_PowerUp_Value(k, at(record().UpgradeLv_PowerUp, k)); }

// Hero and party stats ---------------------------------------------------------------------

std::array<int, 4> DataBaseScript::GetHeroData_JustAbility(int h, int L) const {
  // Base stats grow linearly with level: hero 0 at level 10 has 50 + 30 = 80 damage, speed 500 and
  // 1000 + 600 = 1600 hit points. Speed does not depend on level.
  switch (h) {
    case 0: return {add(50, mul(3, L)), 500, add(1000, mul(60, L)), 0};
    case 1: return {add(50, mul(3, L)), 750, add(800, mul(48, L)), 0};
    case 2: return {add(60, mul(4, L)), 400, add(750, mul(40, L)), 0};
    case 3: return {add(30, mul(2, L)), 350, add(900, mul(60, L)), 0};
    case 4: return {add(40, mul(2, L)), 400, add(1500, mul(90, L)), 0};
    default: return {0, 0, 0, 0};
  }
}

// These are fractions of the base stat per rank; heroData multiplies the first three by the hero's
// rank. The fourth is set for hero 3 alone and is read by Get_Heal_Coldtime.
std::array<float, 4> DataBaseScript::GetArmorAbilty(int h) const {
  switch (h) {
    case 0: return {0, 0, 0.2f, 0};
    case 1: return {0, 0.15f, 0, 0};
    case 2: return {0.15f, 0, 0, 0};
    case 3: return {0, 0, 0, 0.1f};
    case 4: return {0, 0, 0.25f, 0};
    default: return {0, 0, 0, 0};
  }
}

std::array<int, 5> DataBaseScript::Get_Armor_Data_Persent(int h) const {
  const std::vector<std::int32_t>* a = heroArmor(record(), h);
  if (!a) return {0, 0, 0, 0, 0};
  // The first three pieces give 4% per armor level and the last two 1%, so level 10 means 40% or
  // 10%.
  return {mul(4, at(*a, 0)), mul(4, at(*a, 1)), mul(4, at(*a, 2)), at(*a, 3), at(*a, 4)};
}

std::array<int, 2> DataBaseScript::Get_Plus_Normal_Ability(int P) const { return {mul(3, P), mul(2, P)}; }

std::array<int, 3> DataBaseScript::GET_HERO_PLUS_DATA(int n) const {
  if (n < 0 || n >= 10) return {0, 0, 0};
  return kPlusMilestones[n];
}

// Each type occurs in two milestones, so a high plus level collects both. At plus 60 the first six
// rows are reached and the result is {90, 30, 15, 30, 30}, type 0 having 30 + 60.
std::array<int, 5> DataBaseScript::GET_PLUS_DATA_END(int P) const {
  std::array<int, 5> sums{};
  for (const auto& m : kPlusMilestones)
    if (m[0] <= P) sums[static_cast<std::size_t>(m[1])] += m[2];
  return sums;
}

bool DataBaseScript::Check_Plus_Ability_Bool(int n, int P) const {
  // A milestone that does not exist is never reached.
  if (n < 0 || n >= 10) return false;
  return P >= kPlusMilestones[n][0];
}

std::string DataBaseScript::OutData_All_Plus_String_with_Type(int n) const {
  const auto m = GET_HERO_PLUS_DATA(n);
  return ff::cat("[99ff00]+", m[2], "[-]% ", tables().GetLanguageData_Data(kPlusTypeText[m[1]]));
}

// Stores the block in the members and returns the same values as an array. Callers index that
// array by position, for example [0] for rebirth keys, [4] for skill charge and [8] for the price
// reduction, so a change of order has to be carried through to all of them. Artifact 0 is left out
// here because Get_Total_Time_Speed_Up reads it directly.
std::array<int, 13> DataBaseScript::GetAdded_Data() {
  Addkey = AV(1);
  AddDam = add(AV(2), PV(0));
  AddHp = add(AV(3), PV(1));
  AddAS = add(AV(4), AV(9));
  AddCT = AV(5);
  AddSDAM = AV(6);
  GetGoldPlus = add(AV(7), PV(6));
  GetBonePlus = PV(7);
  ReduceUP = AV(8);
  // The constants are the starting values without any upgrade: 10% critical chance and 50% extra
  // damage, for normal and for skill attacks alike.
  Persent_Critical = add(PV(2), AV(10), AV(14), 10);
  Damage_Critical = add(PV(3), AV(11), AV(15), 50);
  Persent_Critical_magic = add(PV(4), AV(12), AV(16), 10);
  Damage_Critical_magic = add(PV(5), AV(13), AV(17), 50);
  return {Addkey,
          AddDam,
          AddHp,
          AddAS,
          AddCT,
          AddSDAM,
          GetGoldPlus,
          GetBonePlus,
          ReduceUP,
          Persent_Critical,
          Damage_Critical,
          Persent_Critical_magic,
          Damage_Critical_magic};
}

std::array<int, 4> DataBaseScript::GetHeroData(int h, int L) { return heroData(h, L, GetAdded_Data()); }

// Each bonus is taken from the base stat and then added, so bonuses never compound. With base
// damage 80, a 50% added bonus and a plus level of 10 (30% per level part, 30% milestone), damage
// is 80 + 40 + 24 + 24 = 168 before armor and rank. The armor array is ordered speed, hit points,
// damage, unlike the result, hence A[2] for damage and A[0] for speed.
std::array<int, 4> DataBaseScript::heroData(int h, int L, const std::array<int, 13>& B) const {
  const auto base = GetHeroData_JustAbility(h, L);
  const int D0 = base[0], S0 = base[1], H0 = base[2];
  const GameData& g = record();
  const int P = at(g.HeroPlus, h);
  const auto N = Get_Plus_Normal_Ability(P);
  const auto E = GET_PLUS_DATA_END(P);
  const auto A = Get_Armor_Data_Persent(h);
  const int R = at(g.HeroRank, h);
  const auto G = GetArmorAbilty(h);

  const int damage = add(D0, pct(D0, B[1]), pct(D0, N[0]), pct(D0, E[0]), pct(D0, A[2]), fmul(G[0], D0, R));
  const int speed = add(S0, pct(S0, B[3]), pct(S0, E[2]), pct(S0, A[0]), fmul(G[1], S0, R));
  const int hp = add(H0, pct(H0, B[2]), pct(H0, N[1]), pct(H0, E[1]), pct(H0, A[1]), fmul(G[2], H0, R));
  return {damage, speed, hp, 0};
}

// Adds up the damage entry of the five heroes at their recorded levels; attack speed does not
// enter into it.
int DataBaseScript::GetDps() {
  const GameData& g = record();
  const auto added = GetAdded_Data();
  int sum = 0;
  for (int h = 0; h < kHeroes; ++h) sum = add(sum, heroData(h, at(g.HeroLv, h), added)[0]);
  return sum;
}

// Puts all heroes at level L, while plus, rank, armor and bonuses still come from the record.
int DataBaseScript::GetDps_With_Lv(int L) {
  const auto added = GetAdded_Data();
  int sum = 0;
  for (int h = 0; h < kHeroes; ++h) sum = add(sum, heroData(h, L, added)[0]);
  return sum;
}

// Monsters -----------------------------------------------------------------------------------

std::array<int, 7> DataBaseScript::GetMonsterData(int m, int M) const {
  // Monster 0 runs through the same formulas with a default-constructed row instead of returning
  // early. The growth rate applies to the whole level, not just to the part inside the bracket, so
  // hit points jump at a boundary: a base of 100 gives 100 + 3000 at level 200 and 100 + 6030 at
  // level 201.
  const RefMonster* row = monsterRow(tables(), m);
  const RefMonster none;
  const RefMonster& r = row ? *row : none;
  const Bracket& b = bracketOf(M);
  return {add(r.E_DAMAGE, fmul(r.E_DAMAGE, b.damage, M)),
          r.E_ATSP,
          scaledHp(r.E_HP, fprod(b.hp, r.E_HP, M)),
          r.E_DEF,
          add(r.E_GOLD, fmul(M, fprod(b.gold, r.E_GOLD))),
          add(r.E_GEM, fmul(r.E_GEM, 0.05f, M)),
          r.E_KEY};
}

std::array<int, 7> DataBaseScript::GetMonsterData_Boss(int m, int M) const {
  const RefMonster* row = monsterRow(tables(), m);
  // Bosses use flat rates instead of the brackets: 1000 base hit points at level 50 become 1000 +
  // 10000. Gold, gems and keys are zero here; the stage's clear reward is read through
  // Get_Drop_Armor_Ruby_By_Boss.
  if (!row) return {0, 0, 0, 0, 0, 0, 0};
  const RefMonster& r = *row;
  return {add(r.E_DAMAGE, fmul(r.E_DAMAGE, 0.005f, M)),
          r.E_ATSP,
          scaledHp(r.E_HP, fprod(r.E_HP, 0.2f, M)),
          r.E_DEF,
          0,
          0,
          0};
}

int DataBaseScript::Get_Data_Int_Float_Multiple(int x, float f) const {
  const int v = fmul(x, f);
  return v < 0 ? 0 : v;
}

// Skills and speed ---------------------------------------------------------------------------

int DataBaseScript::GetSkillAbility(int s) {
  static constexpr int kBase[kHeroes] = {500, 200, 400, 30, 20};
  if (!isHero(s)) return 0;
  const int a = kBase[s];
  const int A4 = Get_Armor_Data_Persent(s)[4];
  // Skills 0 to 2 also gain the skill strength bonus, while 3 and 4 gain from armor alone. Both
  // percentages are of the base value: skill 0 with 20% and 10% gives 500 + 100 + 50 = 650. The
  // bonus members are refreshed only on this path.
  if (s <= 2) return add(a, pct(a, GetAdded_Data()[5]), pct(a, A4));
  return add(a, pct(a, A4));
}

int DataBaseScript::GetSkillAbility_Heal(int s) const { return isHero(s) ? 20 : 0; }

float DataBaseScript::GetSkill_Time(int s) const {
  static constexpr float kTime[kHeroes] = {18, 24, 60, 60, 50};
  return isHero(s) ? kTime[s] : 0.0f;
}

// Result is a fraction. Up to rank 4 each rank adds the full factor, after that a fifth of it:
// rank 4 gives 0.4 and rank 5 gives 0.42.
float DataBaseScript::Get_Heal_Coldtime(int r) const {
  const float g = GetArmorAbilty(3)[3];
  if (r < 5) return g * static_cast<float>(r);
  return g * 4.0f + (g * 0.2f) * static_cast<float>(sub(r, 4));
}

// Result is in percent points, so the healing fraction of skill 3 is multiplied by 100; rank 4
// adds 40.
float DataBaseScript::Get_Total_Coldtime_Persent_by_Skill(int s) const {
  float percent = static_cast<float>(Get_Armor_Data_Persent(s)[3]);
  if (s == 3) percent += Get_Heal_Coldtime(at(record().HeroRank, 3)) * 100.0f;
  return percent;
}

float DataBaseScript::Get_Total_Coldtime_Plus_Persent() { return static_cast<float>(GetAdded_Data()[4]); }

// The total includes the normal 100%. Bonuses of 20 and 30 return 150, or 1.5 as a factor. Only
// the factor form is held at 1 or above.
float DataBaseScript::Get_Total_Player_Coldtime_float_by_Skill(int s, bool asFactor) {
  const float total = Get_Total_Coldtime_Plus_Persent() + Get_Total_Coldtime_Persent_by_Skill(s) + 100.0f;
  if (!asFactor) return total;
  const float factor = total * 0.01f;
  return factor < 1.0f ? 1.0f : factor;
}

int DataBaseScript::Get_Total_Time_Speed_Up() const {
  // A non-zero "Player_TimeSpeed" is the player's switch that turns the speed-up off.
  if (engine().prefs().getInt("Player_TimeSpeed") != 0) return 0;
  return AV(0);
}

// A 25% bonus gives 1.25. The lower limit keeps the game from ever running slower than normal.
float DataBaseScript::Get_Player_TimeSpeed() const {
  const float speed = static_cast<float>(add(Get_Total_Time_Speed_Up(), 100)) * 0.01f;
  return speed < 1.0f ? 1.0f : speed;
}

std::string DataBaseScript::Get_Sprite_Name_Hero(int h, int r) const { return tables::HeroPicture(h, add(r, 1)); }

std::string DataBaseScript::Get_String_Name_Hero(int h, int) const {
  if (!isHero(h)) return {};
  return tables().GetLanguageData(tables::kHeroTable[h].nameText);
}

// Prices and caps -----------------------------------------------------------------------------

int DataBaseScript::GetPriceUpgradeHero(int L) {
  // The reduction is taken from the full price: level 10 costs 510, and with a 10% reduction 510 -
  // 51 = 459.
  const int p = add(mul(5, L, L), 10);
  return sub(p, pct(p, GetAdded_Data()[8]));
}

int DataBaseScript::Get_Upgrade_Multy_Numb(int i) const {
  switch (i) {
    case 0: return 100;
    case 1: return 10;
    case 2: return 25;
    case 3: return 50;
    case 4: return 500;
    default: return 10;
  }
}

int DataBaseScript::GetPriceHeroArmor(int h, int r) const {
  if (!isHero(h)) return 0;
  // The step factor changes at ranks 4, 7 and 9. Rank 3 costs 9 * 1600 + 400 = 14800 and rank 4
  // costs 16 * 3000 + 400 = 48400.
  const int a = r < 4 ? 1600 : r <= 6 ? 3000 : r <= 8 ? 6000 : 10000;
  return add(mul(r, r, a), 400);
}

int DataBaseScript::Get_Price_Armor(int L) const {
  // Level 4 costs 16 * 10 + 10 = 170, and level 5, already on the next step, 25 * 20 + 10 = 510.
  const int a = L < 5 ? 10 : L < 10 ? 20 : L < 15 ? 40 : L < 20 ? 80 : 160;
  return add(mul(L, L, a), 10);
}

int DataBaseScript::Get_Price_POWERUP(int k) const {
  // Price step by level: from level `from` on, a is `a`.
  static constexpr struct {
    int from, a;
  } kSteps[] = {{90, 10000}, {80, 8000}, {70, 6000}, {60, 5000}, {50, 4000}, {40, 3000},
                {30, 2000},  {20, 1000}, {15, 500},  {10, 300},  {5, 200}};
  const int L = at(record().UpgradeLv_PowerUp, k);
  int a = 100;
  // Steps are listed from the highest down, so the first one reached is the right one; in
  // ascending order the search would stop at 5. Level 47 uses 3000 and costs 2209 * 3000 + 100 =
  // 6627100. Below level 5 the initial 100 stays.
  for (const auto& step : kSteps) {
    if (L >= step.from) {
      a = step.a;
      break;
    }
  }
  return add(mul(L, L, a), 100);
}

std::string DataBaseScript::Get_PowerUp_NAME(int k) const {
  if (k < 0 || k >= 8) return {};
  return tables().GetLanguageData_Data(6 + k);
}

std::string DataBaseScript::Get_PowerUp_TEXT(int k) const {
  if (k < 0 || k >= 8) return {};
  return tables().GetLanguageData_Data(16 + k);
}

// Takes the level as an argument, so it can answer for a level the player does not have; PV passes
// the recorded one.
int DataBaseScript::Get_PowerUp_Value(int k, int L) const {
  switch (k) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 8: return mul(L, 5);
    case 2:
    case 4: return L;
    case 3:
    case 5:
    case 9: return mul(L, 2);
    default: return 0;
  }
}

// Power-ups 2 and 4 give one critical chance point per level, so their cap of 20 limits them to 20
// points.
int DataBaseScript::Get_PowerUp_MAXLV(int k) const { return k == 2 || k == 4 ? 20 : 100; }

// True as soon as one of power-ups 0 to 7 costs no more than the bones held.
bool DataBaseScript::Check_Powerup_Red() const {
  const double bones = Purse::Current().Amount(Coin::Bone);
  for (int k = 0; k < 8; ++k)
    if (bones >= Get_Price_POWERUP(k)) return true;
  return false;
}

int DataBaseScript::Get_Price_MAXUP(int k) const {
  const int L = at(record().UpgradeLv, k);
  return add(mul(1000, L, L), 500);
}

// Max_Soulstone, Max_Poiton and Max_Raid_Ticekt all come through here, so the caps follow
// MaxUpValue.
int DataBaseScript::Get_MAXUP_Value(int k, int L) const { return MaxUpValue(k, L); }

int DataBaseScript::Get_MAXUP_MAXLV(int k) const { return k == 2 ? 10 : k == 0 || k == 1 ? 5 : 0; }

int DataBaseScript::Max_Soulstone() const { return Get_MAXUP_Value(0, at(record().UpgradeLv, 0)); }
int DataBaseScript::Max_Poiton() const { return Get_MAXUP_Value(1, at(record().UpgradeLv, 1)); }
int DataBaseScript::Max_Raid_Ticekt() const { return Get_MAXUP_Value(2, at(record().UpgradeLv, 2)); }

int DataBaseScript::Get_Price_Hero_Plus(int P) const {
  // A float, because the factor below plus 20 is one half: plus 10 costs 30 + 50 + 5 = 85. Plus 20
  // already uses 2 and costs 60 + 800 + 5 = 865.
  float x;
  if (P < 20)
    x = 0.5f;
  else if (P < 30)
    x = 2;
  else if (P < 40)
    x = 4;
  else if (P < 50)
    x = 8;
  else if (P < 60)
    x = 16;
  else if (P < 70)
    x = 32;
  else if (P < 80)
    x = 64;
  else if (P < 90)
    x = 150;
  else if (P < 100)
    x = 100;
  else
    x = 150;
  return add(mul(3, P), fmul(x, P, P), 5);
}

// Only the first seven slots are filled; the remaining ones stay zero.
std::array<int, 20> DataBaseScript::GetData_Artifact_Csv(int n) const {
  const RefArtifact& a = artifact(n);
  std::array<int, 20> out{};
  out[0] = a.ITEM_Name_Int;
  out[1] = a.ITEM_Infor_Int;
  out[2] = a.ITEM_Type_Upgrade;
  out[3] = a.ITEM_VALUE;
  out[4] = a.ITEM_MAX_LV;
  out[5] = a.ITEM_VALUE_MAX;
  out[6] = a.ITEM_UPGRADE_PRICE;
  return out;
}

int DataBaseScript::GetArtipactPrice(int n, int L) const {
  const int c = artifact(n).ITEM_UPGRADE_PRICE;
  // The halving is an integer division, so a base price of 5 grows by 2 per squared level: level 3
  // costs 5 + 9 * 2 = 23. Level 0 costs the base price.
  return add(c, mul(L, L, c / 2));
}

// Linear in the level, so an artifact at level 0 contributes nothing to the bonus block.
int DataBaseScript::GetArtipactValue(int n, int L) const { return mul(L, artifact(n).ITEM_VALUE); }

int DataBaseScript::Get_Artipact_Price_Type(int n) const { return artifact(n).ITEM_Type_Upgrade; }

int DataBaseScript::Get_Artipact_MAXLV(int n) const { return artifact(n).ITEM_MAX_LV; }

std::array<std::string, 2> DataBaseScript::Get_String_Name_Artifact(int n) const {
  const RefArtifact& a = artifact(n);
  return {tables().GetLanguageData_Data(a.ITEM_Name_Int), tables().GetLanguageData_Data(a.ITEM_Infor_Int)};
}

// Uses n itself, not the table key n + 1.
std::string DataBaseScript::Get_Sprite_Name_Artifact(int n) const { return ff::cat("ARTI_", n); }

std::string DataBaseScript::Get_Armor_NAME(int i) const {
  if (i < 0 || i >= 5) return {};
  return tables().GetLanguageData_Data(100 + i);
}

std::string DataBaseScript::Get_Armor_TEXT(int i) const {
  // Pieces 0 to 2 raise speed, hit points and damage, and share their texts with plus types 2, 1
  // and 0.
  static constexpr int kText[5] = {54, 53, 52, 64, 69};
  if (i < 0 || i >= 5) return {};
  return tables().GetLanguageData_Data(kText[i]);
}

// The constant part applies even at level 0. At level 4 the plain form gives 9, the doubled one
// 18, hero 3's special 1 gives 2 + 5 = 7 and hero 4's special 3 gives 16 + 20 = 36.
int DataBaseScript::GetData_Speacial_Data(int h, int s, int L) const {
  if (s < 0 || s >= 4) return 0;
  const int single = add(L, 5);
  const int twice = add(mul(2, L), 10);
  switch (h) {
    case 0: return single;
    case 1: return s == 1 ? single : twice;
    case 2: return s == 3 ? twice : single;
    case 3: return s == 1 ? add(fmul(L, 0.5f), 5) : single;
    case 4: return s == 3 ? add(mul(4, L), 20) : single;
    default: return 0;
  }
}

std::string DataBaseScript::GetData_Speacial_Name(int h, int s) const {
  if (!isHero(h) || s < 0 || s >= 4) return "NONE";
  // Four consecutive texts per hero: hero 2's special 1 is text 159.
  return tables().GetLanguageData_Data(150 + 4 * h + s);
}

std::string DataBaseScript::GetData_Speacial_Text(int h, int s) const {
  if (!isHero(h) || s < 0 || s >= 4) return "NONE";
  const DataTableManager& t = tables();
  switch (h) {
    case 0: return t.GetLanguageData_Data(170 + s);
    case 1: return t.GetLanguageData_Data(174 + s);
    case 2:
      if (s < 3) return t.GetLanguageData_Data(178 + s);
      // This one text is assembled from two different lookups with the number 2 between them.
      return t.GetLanguageData_Data(181) + " 2" + t.GetLanguageData(247) + " ";
    case 3: return t.GetLanguageData_Data(182 + s);
    default: return t.GetLanguageData_Data(186 + s);
  }
}

// Rebirth, quests and rewards -------------------------------------------------------------------

double DataBaseScript::GetKey_Rebirth(int, int type) {
  // The stage comes from the record, not from the first argument. Working in double keeps
  // fractions and avoids integer overflow when squaring. Stage 50 gives 2500 / 25 = 100 keys, a
  // 20% bonus makes it 120, and type 1 or 2 doubles that to 240. Stages below 5 are raised to one
  // key before the bonus.
  const double c = record().ClearStage;
  double k = c * c / 25;
  if (k < 1) k = 1;
  double bonus = k * GetAdded_Data()[0] / 100;
  if (bonus < 0) bonus = 0;
  k += bonus;
  return type == 1 || type == 2 ? 2 * k : k;
}

double DataBaseScript::GetHoner_Rebirth(int s) { return engine().random().range(1, add(Max_Honor_Get_Rebirth(s), 1)); }

// The steps join without a gap: 50 gives 1, 130 gives 2, and 1000 to 1049 already give the final
// 20.
int DataBaseScript::Max_Honor_Get_Rebirth(int s) const {
  if (s < 50) return 1;
  if (s < 1050) return s / 50;
  return 20;
}

std::array<int, 5> DataBaseScript::Quest_Data(int q, int L) const {
  const GameData& g = record();
  int need = 0, progress = 0, text = 0;
  const int LL = mul(L, L);
  switch (q) {
    case 0:
      need = add(mul(50, L), 50);
      // Progress is one less than the record's value, so quest 0 at level 2, which needs 150, is
      // reached when MAX_DUNGEON is 151.
      progress = sub(g.MAX_DUNGEON, 1);
      text = 110;
      break;
    case 1:
      need = add(mul(50, LL), 100);
      progress = g.MAX_CLEARNUMB;
      text = 111;
      break;
    case 2:
      need = add(mul(50, LL), 50);
      progress = g.MAX_KILLMONSTER;
      text = 112;
      break;
    case 3:
      need = add(mul(900, LL), 600);
      progress = g.MAX_TIME;
      text = 113;
      break;
    case 4:
      need = add(mul(3, LL), 1);
      progress = g.MAX_REBIRTH;
      text = 114;
      break;
    case 5:
      need = add(mul(15, LL), 20);
      progress = g.MAX_VIEWVIDEO;
      text = 115;
      break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
      // Indexed by dungeon mode, quest 6 being mode 0. The last two texts are swapped against
      // numeric order, as they are in GetData_Dungeon_Name.
      static constexpr int kText[5] = {116, 117, 118, 120, 119};
      need = add(L, 1);
      progress = at(g.Dungeon_Clear, q - 6);
      text = kText[q - 6];
      break;
    }
    // The fourth entry is 0 here, which otherwise means reached, so Quest_Bool has to reject
    // unknown quests before it asks.
    default: return {0, 0, 0, 0, 15};
  }
  const int ten = add(mul(10, L), 30);
  return {need, progress, ten < 120 ? ten : 120, progress < need ? 1 : 0, text};
}

bool DataBaseScript::Quest_Bool(int q) const {
  int limit;
  if (q >= 0 && q <= 5)
    limit = 99999;
  else if (q >= 6 && q <= 10)
    limit = Max_Stage_Boss;
  else
    return false;  // no such quest, nothing to claim
  const int L = at(record().QuestLv, q);
  // The level must still be below the limit. With Max_Stage_Boss at 30, level 29 is the last that
  // can be claimed, and it needs a clear value of 30.
  return L <= sub(limit, 1) && Quest_Data(q, L)[3] == 0;
}

// Level 0 will do, since the text depends on the quest alone.
std::string DataBaseScript::Quest_Text(int q) const { return tables().GetLanguageData_Data(Quest_Data(q, 0)[4]); }

int DataBaseScript::Quest_Get_Gem(int) const { return 5; }

int DataBaseScript::Get_Persent_CHEST() const {
  const GameData& g = record();
  if (!at(g.Sp_2_bool, 3)) return 35;
  // The base chance of 35 is raised by the special's own percentage, 2 * level + 10, of that 35.
  // Level 0 gives 350 / 100 = 3, so 38; level 20 gives 1750 / 100 = 17, so 52. The division drops
  // the fraction.
  return add(add(mul(70, at(g.Sp_2, 3)), 350) / 100, 35);
}

std::array<int, 10> DataBaseScript::Get_Boss_Map_Data(int mode, int stage) const {
  const auto* rows = tables().Dungeon(mode);
  if (!rows) return {0, 1, 1, 1, 1, 1, 1, 0, 1, 0};
  auto it = rows->find(stage);
  if (it == rows->end())
    throw std::out_of_range(ff::cat("stage ", stage, " is not in the table of dungeon mode ", mode));
  const RefLevel_boss& r = it->second;
  return {r.MAP_LV, r.MAP_GR_IMG, r.MAP_M1, r.MAP_M2, r.MAP_M3, r.MAP_M4, r.MAP_M5, r.MAP_Drop_Item, r.MAP_Drop_Num, 0};
}

std::array<int, 2> DataBaseScript::Get_Drop_Armor_Ruby_By_Boss(int mode, int stage) const {
  const auto d = Get_Boss_Map_Data(mode, stage);
  // Slots 7 and 8 are the drop item and its number in Get_Boss_Map_Data's layout.
  return {d[7], d[8]};
}

std::string DataBaseScript::GetData_Dungeon_Name(int mode) const {
  static constexpr int kText[5] = {90, 91, 92, 94, 93};
  if (mode >= 0 && mode < 5) return tables().GetLanguageData_Data(kText[mode]);
  if (mode == 9) return tables().GetLanguageData_Data(111);
  return {};
}

ff::Color DataBaseScript::Get_Color_Dungeon_Mode(int mode) const {
  switch (mode) {
    case 0: return ff::colors::red;
    case 1: return ff::Color::rgb(0x00ffff);
    case 2: return ff::colors::green;
    case 3: return ff::colors::yellow;
    case 4: return ff::Color::rgb(0xff00ff);
    default: return ff::colors::white;
  }
}

int DataBaseScript::WaveToStage(int w) const {
  // Waves count through in blocks of 100: 100 stays 100, 101 becomes 1 and 250 becomes 50.
  const int s = w % 100;
  return s == 0 ? 100 : s;
}

std::int64_t DataBaseScript::GetGold_OrbitAds() { return static_cast<std::int64_t>(GetDps()) * 50 / 10; }

// Multiplying before dividing keeps precision: 3 gems at party damage 15 give 45 / 10 = 4, not 3 *
// 1.
std::int64_t DataBaseScript::GetGold_Dps(int g) { return static_cast<std::int64_t>(g) * GetDps() / 10; }

int DataBaseScript::Get_Potion_Ability() const { return 10; }

// Number and time formatting -----------------------------------------------------------------------

std::string DataBaseScript::Get_String_Number_Gold(double x) const {
  return rules::FormatAmount(x, engine().device().groupSeparator);
}

std::string DataBaseScript::SecondToTime(int s) const { return rules::FormatMinSec(s); }

std::string DataBaseScript::SecondToTime_3(int s) const { return rules::FormatHourMinSec(s); }
