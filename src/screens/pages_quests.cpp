// The quest overlay and the fast-quest box over the field.
#include "screens/menu_pages.hpp"

namespace menu {

void AddQuestRules(Pages&) {}

void BuildQuestPage(Pages& p, ff::Object& page) { p.b.notYet(page, 20, kOverlay + 3); }
void BuildFieldBoxes(Pages&, ff::Object&) {}

}  // namespace menu
