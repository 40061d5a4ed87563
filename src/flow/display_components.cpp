/*
 * Drives small scene widgets: a clip restarted on show, a currency header, a random tip, message
 * and version labels, and two list switches. They work independently and skip unset labels. The
 * header compares against the shared record every frame, while the tip and the version are written
 * once at start.
 */
#include "flow/display_components.hpp"

#include <cmath>
#include <cstdio>

#include "record/data_manager.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"

void UI_MOVE::onEnable() {
  // A speed of 0 counts as unset and becomes 1.
  if (Animation_Speed == 0) Animation_Speed = 1;
  if (auto* animator = object().get<ff::Animator>()) animator->play(Animation_Move, Animation_Speed);
}

std::string PlainNumber(double amount) {
  if (!std::isfinite(amount)) return amount != amount ? "NaN" : (amount > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  // Cut before printing because %.0f rounds: 1999.7 shows as 1999, not 2000.
  std::snprintf(buf, sizeof buf, "%.0f", std::trunc(amount));
  return buf;
}

void UI_TOPFORM::update(float) {
  const GameData& record = DataManager::Instance().gameData;
  // Formatted only when the amount changes, so an idle frame does not allocate.
  if (LABEL_GOLD && record.gold != shownGold_) {
    shownGold_ = record.gold;
    LABEL_GOLD->text = PlainNumber(record.gold);
  }
  if (LABEL_GEM && record.gem != shownGem_) {
    shownGem_ = record.gem;
    LABEL_GEM->text = PlainNumber(record.gem);
  }
}

void TipText::start() {
  TipTextNumber = engine().random().range(110, 115);
  if (!Label_TipText || !DataTableManager::instance) return;
  Label_TipText->text = DataTableManager::instance->GetLanguageData(TipTextNumber);
  // The tip is in the player's language, so it takes that language's font, as the label
  // components do.
  const int language = engine().prefs().getInt("Language");
  // Outside 0..10 the label keeps its font; without a font manager the language number itself is
  // used.
  if (language >= 0 && language <= 10)
    Label_TipText->font =
        FontManager::Instance ? FontManager::Instance->Font_UI[static_cast<std::size_t>(language)] : language;
}

void Label_Message::SetLabelMessage(const std::string& text) {
  if (Label_This) Label_This->text = text;
}

void Label_Ver::start() {
  if (Label_This) Label_This->text = "v " + engine().prefs().getString("VERSION");
}

void Ios_Active::Active_All() {
  for (ff::Object* o : Deactive_Ob)
    if (o) o->setActive(true);
}

void Ios_DeActive::Active_All() {
  for (ff::Object* o : Deactive_Ob)
    if (o) o->setActive(false);
}
