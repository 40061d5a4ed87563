// The buff page, the potion page and the shop's items, with the reward offers behind them.
#include "screens/menu_pages.hpp"

namespace menu {

void AddBuffRules(Pages&) {}

void BuildBuffPage(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }
void BuildPotionPage(Pages& p, ff::Object& page) { p.b.notYet(page, 20); }
void BuildShopItems(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }

}  // namespace menu
