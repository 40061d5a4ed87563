// The object catalogue InGame_ObjectManager: fighters' pictures, pickups and skill looks.
#include <algorithm>
#include <string>

#include "battle/feedback_looks.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

using namespace feedback;
using ff::Object;
using ff::Vec2;

void InGame_ObjectManager::awake() { Register(instance, this); }
void InGame_ObjectManager::onDestroy() { Unregister(instance, this); }

// Hero 0 and any number outside 1 to 4 get the first list, so there is always a valid list to
// refer to. It belongs to the manager and lasts no longer than it.
const std::vector<std::string>& InGame_ObjectManager::HeroAni(int hero) const {
  switch (hero) {
    case 1: return Hero_Ani_2;
    case 2: return Hero_Ani_3;
    case 3: return Hero_Ani_4;
    case 4: return Hero_Ani_5;
    default: return Hero_Ani_1;
  }
}

namespace {

// The life of 0.18 s is exactly popIn plus settle (0.1 + 0.08), so the motion stops just as the
// scale returns to 1 and the pickup then stays. Change these three together. Only the picture's
// pointer is captured, so it must outlive the template, as a literal does.
ff::Template Pickup(const char* picture, float sizePx) {
  return [=](Object& o) {
    o.tag = "ITEMBOX";
    Picture(o, picture, {sizePx, sizePx}, kDepthFx - 10);
    o.add<ff::Collider>(Vec2{sizePx, sizePx} * U(o));
    auto& m = Motion(o, 0.18f);
    m.destroyAtEnd = false;
    m.popFrom = 0.3f;
    m.popPeak = 1.25f;
    m.popIn = 0.1f;
    m.settle = 0.08f;
    m.fadeAt = 1;
  };
}

ff::Template SkillLook(int hero) {
  static const char* const slashes[tables::kHeroes] = {"FX_Slash_0", "FX_Slash_1", "FX_Hit_Magic", "FX_Heal",
                                                       "FX_Slash_4"};
  return [hero](Object& o) {
    Object& ring = Child(o, "Ring");
    Picture(ring, "FX_SkillCast", {200, 200}, kDepthFx - 1).tint = kHeroColour[hero];
    auto& rm = Motion(ring, 0.7f);
    rm.popFrom = 0.3f;
    rm.popPeak = 1.2f;
    rm.popIn = 0.15f;
    rm.settle = 0;
    rm.spin = 140;
    rm.fadeAt = 0.4f;
    Object& strike = Child(o, "Strike");
    Picture(strike, slashes[hero], {220, 220}, kDepthFx + 1);
    auto& sm = Motion(strike, 0.5f);
    sm.popFrom = 0.4f;
    sm.popPeak = 1.3f;
    sm.popIn = 0.1f;
    sm.settle = 0.1f;
    sm.fadeAt = 0.5f;
  };
}

}  // namespace

InGame_ObjectManager& feedback::BuildObjects(ff::Engine& e, ff::Object& holder) {
  auto& objects = e.create("InGame_ObjectManager", &holder).add<InGame_ObjectManager>();
  // An empty entry fills index 0, so that a monster's number is its index.
  objects.Enemy_Ani.emplace_back();
  // The least number of pictures listed, also used when no data table is loaded. A higher monster
  // key raises it: with a highest key of 85 the list runs to "Mon_85".
  int kinds = 70;
  if (DataTableManager::instance)
    for (const auto& [key, row] : DataTableManager::instance->refMonster) kinds = std::max(kinds, key);
  for (int k = 1; k <= kinds; ++k) objects.Enemy_Ani.push_back("Mon_" + std::to_string(k));
  // The order must match the cases of HeroAni, which maps hero 0 to Hero_Ani_1 and so on.
  std::vector<std::string>* heroes[tables::kHeroes] = {&objects.Hero_Ani_1, &objects.Hero_Ani_2, &objects.Hero_Ani_3,
                                                       &objects.Hero_Ani_4, &objects.Hero_Ani_5};
  for (int h = 0; h < tables::kHeroes; ++h)
    for (int r = 1; r <= 5; ++r) heroes[h]->push_back(tables::HeroPicture(h, r));
  objects.Ob_GOLD = {Pickup("Coin_1", 24), Pickup("Coin_10", 28), Pickup("Coin_100", 34), Pickup("Coin_1000", 40)};
  objects.Ob_GEM = Pickup("Gem", 40);
  objects.Ob_BONE = Pickup("Bone", 40);
  objects.Ob_HEAL = Pickup("Heal_Pickup", 44);
  objects.Ob_POTION = Pickup("Potion", 40);
  objects.Ob_SOULSTONE = Pickup("SoulStone", 40);
  // Appended in hero order, so the index into Ob_Skill is the hero number.
  for (int h = 0; h < tables::kHeroes; ++h) objects.Ob_Skill.push_back(SkillLook(h));
  return objects;
}
