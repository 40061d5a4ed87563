// The hero information overlay's pages: plus levels and special abilities.
#include "screens/menu_pages.hpp"

namespace menu {

void AddHeroInforRules(Pages&) {}

void BuildPlusPage(Pages& p, ff::Object& page) { p.b.notYet(page, 60, kOverlay + 3); }
void BuildSpecialPage(Pages& p, ff::Object& page) { p.b.notYet(page, 60, kOverlay + 3); }

}  // namespace menu
