// The upgrade pages: equipment, power-ups, max-ups, dungeons, artifacts and armor.
#include "screens/menu_pages.hpp"

namespace menu {

void AddUpgradeRules(Pages&) {}

void BuildEquipmentPage(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }
void BuildPowerUpPage(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }
void BuildMaxUpPage(Pages& p, ff::Object& page) { p.b.notYet(page, 40); }
void BuildDungeonPage(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }
void BuildArtifactPage(Pages& p, ff::Object& page) { p.b.notYet(page, kPageMidY); }
void BuildArmorPage(Pages& p, ff::Object& page) { p.b.notYet(page, 110); }

}  // namespace menu
