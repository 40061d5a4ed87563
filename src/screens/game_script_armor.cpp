/*
 * Draws the armor page and sells ranks on it. A purchase or the page's start goes through
 * GetHeroArmor, which stores the price of each hero's next rank in Price_Hero_Armor and then
 * redraws pictures, texts, colours, stars and buttons from the ranks held by the upgrades code.
 * Between purchases the Stream clock runs just CheckButton, which compares the bones with those
 * stored prices, so a price must be refreshed before the buttons are. Widgets that the page left
 * null are skipped.
 */
#include "screens/game_script_armor.hpp"

#include <algorithm>

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/monster_script.hpp"
#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/access_options.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "screens/upgrade_purchases.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace {

// Gives an empty text while the language table is not there, so the page can be drawn without it.
std::string L(int n) {
  auto* t = DataTableManager::instance;
  return t ? t->GetLanguageData(n) : std::string();
}

void tint(ff::Sprite* s, ff::Color c) {
  if (s) s->tint = c;
}

void picture(ff::Sprite* s, const std::string& name) {
  if (s && s->picture != name) s->picture = name;
}

// The caption of each hero's rank bonus: hit points, attack speed, damage, skill charge, max
// hit points.
constexpr int kCaption[5] = {50, 129, 52, 376, 210};

// The pictures go up to the fifth rank; a record past it shows the last one.
std::string rankPicture(int hero, int rank) { return R().Get_Sprite_Name_Hero(hero, std::clamp(rank, 0, 4)); }

// Ranks count from 0, so the highest is one below the number of ranks: with five ranks it is 4.
int topRank() { return R().MAX_HERO_RANK - 1; }

}  // namespace

int Game_Script_Armor::RankBonus(int hero, int rank) {
  DataBaseScript& r = R();
  // Hero 3 has its bonus looked up for the rank as a whole; the other heroes have a value per
  // rank, multiplied below.
  if (hero == 3) return rules::ftrunc(r.Get_Heal_Coldtime(rank) * 100.0f);
  const auto f = r.GetArmorAbilty(hero);
  const float per = hero == 1 ? f[1] : hero == 2 ? f[0] : f[2];
  // The percent is made whole before it is multiplied, so a lost fraction counts once per rank:
  // 0.125 becomes 12, and rank 2 shows 24, not 25.
  return rules::mul(rank, rules::ftrunc(per * 100.0f));
}

ff::Color Game_Script_Armor::RankColour(int rank) {
  return RankColour(rank, accessibility::ClearRanks(ff::Engine::current().prefs()));
}

ff::Color Game_Script_Armor::RankColour(int rank, bool clear) {
  if (clear) {
    // White, yellow, sky blue, vermilion, blue, wine: lightness 100, 89, 70, 54, 46, 32.
    static constexpr ff::Color kClear[6] = {{255, 255, 255, 255}, {240, 228, 66, 255}, {86, 180, 233, 255},
                                            {213, 94, 0, 255},    {0, 114, 178, 255},  {136, 34, 85, 255}};
    // Ranks past the table take its last colour and negative ones its first, so an odd record
    // cannot index outside it.
    return kClear[std::clamp(rank, 0, 5)];
  }
  static constexpr ff::Color blue{0, 0, 255, 255}, magenta{255, 0, 255, 255};
  switch (rank) {
    case 0: return ff::colors::white;
    case 1: return ff::colors::green;
    case 2: return blue;
    case 3: return ff::colors::yellow;
    case 4: return ff::colors::red;
    default: return rank < 0 ? ff::colors::white : magenta;
  }
}

void Game_Script_Armor::start() {
  if (!RedPoint_HeroSkin) RedPoint_HeroSkin = engine().find("UI_BOT_POS/Tab_5/RedPoint_HeroSkin");
  GetHeroArmor();
}

void Game_Script_Armor::Stream(float dt) {
  Stream_Time += dt;
  // The clock restarts from zero and drops the excess: with steps of 0.2 s and a period of 0.5 s,
  // the check runs every 0.6 s.
  if (Stream_Time > Time_Repeat) {
    CheckButton();
    Stream_Time = 0;
  }
}

void Game_Script_Armor::Buy_Hero(int h) {
  // A refused purchase ends here without sound or redraw.
  if (!upgrades::BuyArmorRank(h)) return;
  GetHeroArmor();
  fx::Sound(fx::sound::LevelUp);
  // The hero number arrives from a button, so it is checked before it serves as an array index.
  if (tables::IsHero(h))
    if (ff::Object* button = Button_HeroArmor[static_cast<std::size_t>(h)])
      fx::EffectAt(fx::effect::ButtonFlash, *button);
  // The hero in the field shows its new look.
  if (auto* g = Game_Script::instance)
    if (auto* m = g->Hero(h)) fx::Effect(fx::effect::LevelUp, m->object().worldPosition());
}

void Game_Script_Armor::GetHeroArmor() {
  // Must run before the calls below: SetChangeSprite prints these prices and CheckButton compares
  // the purse with them.
  for (int h = 0; h < 5; ++h)
    Price_Hero_Armor[static_cast<std::size_t>(h)] = R().GetPriceHeroArmor(h, upgrades::ArmorRank(h));
  SetChangeSprite();
  CheckButton_Lv();
  CheckButton();
}

void Game_Script_Armor::SetChangeSprite() {
  DataBaseScript& r = R();
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    const int rank = upgrades::ArmorRank(h);
    const std::string now = rankPicture(h, rank);
    for (ff::Sprite* p : {Sprite_Hero_[s], Sprite_Hero_Armor_[s], Sprite_Hero_Skill_[s], Sprite_Hero_Potion_[s]})
      picture(p, now);
    picture(Sprite_Hero_Armor_next[s], rankPicture(h, rules::add(rank, 1)));
    SetFitted(Label_Hero_Armor_Price[s], r.Get_String_Number_Gold(Price_Hero_Armor[s]));
    SetFitted(Label_Hero_Armor_Name[s], r.Get_String_Name_Hero(h, rank));
    const int v = RankBonus(h, rank);
    // Below the top rank the text shows the step: at 25% a rank, rank 2 reads +50% -> +75%. At the
    // top there is no next value, so the present one stands alone in green.
    if (rank < topRank())
      string_value[s] = ff::cat("+", v, "% -> [99ff00]+", RankBonus(h, rules::add(rank, 1)), "%[-]");
    else
      string_value[s] = ff::cat("[99ff00]+", v, "[-]%");
    SetFitted(Label_Hero_Armor_Text[s], ff::cat("[FFFF66]", L(kCaption[h]), "[-]\n ", string_value[s], " ", L(212)));
  }
  ChangeHero_InGame();
  ChangeHero_UI_Glow();
}

void Game_Script_Armor::ChangeHero_InGame() {
  auto* g = Game_Script::instance;
  auto* objects = InGame_ObjectManager::instance;
  if (!g || !objects) return;
  for (int h = 0; h < 5; ++h) {
    const auto& set = objects->HeroAni(h);
    auto* m = g->Hero(h);
    // An empty picture set must be skipped before the clamp below, whose upper bound would be -1.
    if (set.empty() || !m || !m->Sprite_This) continue;
    // A hero with fewer pictures than ranks keeps the last one: with three pictures, rank 4 shows
    // index 2.
    const auto rank = static_cast<std::size_t>(std::clamp(upgrades::ArmorRank(h), 0, static_cast<int>(set.size()) - 1));
    picture(m->Sprite_This, set[rank]);
  }
}

void Game_Script_Armor::ChangeHero_UI_Glow() {
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    const int rank = upgrades::ArmorRank(h);
    // Colours stop changing at rank 5, so from there the present and the next frame look the same.
    const ff::Color now = RankColour(std::min(rank, 5)), next = RankColour(std::min(rules::add(rank, 1), 5));
    for (ff::Sprite* p : {Sprite_Flame_H_H[s], Sprite_Flame_H_P[s], Sprite_Flame_H_C_1[s], Sprite_Flame_H_H_bg[s],
                          Sprite_Flame_H_P_bg[s], Sprite_Flame_H_C_1_bg[s]})
      tint(p, now);
    tint(Sprite_Flame_H_C_2[s], next);
    tint(Sprite_Flame_H_C_2_bg[s], next);
    // Stars count from one where ranks count from zero: rank 0 sends 1 here and 2 for the next
    // rank.
    if (Ob_HeroArmor_Star[s]) Ob_HeroArmor_Star[s]->send("SetStar", rules::add(rank, 1));
    if (Ob_HeroArmor_Star_next[s]) Ob_HeroArmor_Star_next[s]->send("SetStar", rules::add(rank, 2));
  }
}

void Game_Script_Armor::CheckButton_Lv() {
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    const bool more = upgrades::ArmorRank(h) < topRank();
    show(Button_HeroArmor[s], more);
    show(Button_MAXLV_HeroArmor[s], !more);
  }
}

void Game_Script_Armor::CheckButton() {
  // Both dots go out first, then any one hero with an affordable rank lights them again.
  show(RedPoint_HeroSkin, false);
  show(RedPoint_HeroSkin_inbtn, false);
  const double bones = Purse::Current().Amount(Coin::Bone);
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    const bool affordable = bones >= Price_Hero_Armor[s];
    if (Sprite_Button_HeroArmor[s]) Sprite_Button_HeroArmor[s]->alpha = affordable ? 1.0f : 0.3f;
    // Bones alone are not enough for the dot: a hero at the top rank has nothing left to buy.
    if (affordable && upgrades::ArmorRank(h) < topRank()) {
      show(RedPoint_HeroSkin, true);
      show(RedPoint_HeroSkin_inbtn, true);
    }
  }
}

std::span<const ff::OpEntry> Game_Script_Armor::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Game_Script_Armor::Buy_Hero>("Buy_Hero"),
      ff::op<&Game_Script_Armor::GetHeroArmor>("GetHeroArmor"),
  };
  return table;
}
