// The rebirth page.
#include "screens/menu_pages.hpp"

namespace menu {

void AddRebirthRules(Pages&) {}

void BuildRebirthPage(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }

}  // namespace menu
