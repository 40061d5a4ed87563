/*
 * Fills labels, either with a text handed in directly or with one looked up by number in the text
 * tables when the scene starts.
 */
#include "flow/menu_text.hpp"

#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"
#include "tables/language_labels.hpp"

void SetFitted(ff::Label* label, std::string text) {
  if (label && label->text != text) label->text = std::move(text);
}

void MenuCaption::start() {
  auto* label = object().get<ff::Label>();
  auto* t = DataTableManager::instance;
  if (!label || !t) return;
  const int index = CurrentLanguageIndex();
  // A negative slot means no font change, so the label keeps the one it has.
  if (LanguageSetFontSlot(index) >= 0) label->font = FontManager::Font(index);
  const std::string& body = DataText ? t->GetLanguageData_Data(CSVNUM) : t->GetLanguageData(CSVNUM);
  label->text = String_Front + body + String_Back;
}
