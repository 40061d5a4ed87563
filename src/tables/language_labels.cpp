#include "tables/language_labels.hpp"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "platform/log.hpp"
#include "platform/widgets.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"

namespace {

bool validIndex(int index) { return index >= 0 && index < RefLanguage::kLanguages; }

const DataTableManager& tables(int n) {
  if (!DataTableManager::instance)
    throw std::logic_error(ff::cat("text ", n, " was asked for before the reference tables were loaded"));
  return *DataTableManager::instance;
}
const std::string& languageText(int n) { return tables(n).GetLanguageData(n); }
const std::string& dataText(int n) { return tables(n).GetLanguageData_Data(n); }

// Sets the label's text, and its font for the current language; a language index outside
// 0..10 has no font, so the label keeps the one it has (its texts are then empty).
void show(ff::Component& c, std::string text) {
  ff::Label* label = c.object().get<ff::Label>();
  if (!label) {
    ff::log::warn(c.object().path(), ": a language label component without a label");
    return;
  }
  const int index = CurrentLanguageIndex();
  if (validIndex(index)) label->font = FontManager::Font(index);
  label->setText(std::move(text));
}

}  // namespace

int CurrentLanguageIndex() { return ff::Engine::current().prefs().getInt("Language"); }

int LanguageSetFontSlot(int index) {
  // Thai gets its own slot too: the shared Latin and Cyrillic font has no Thai letters.
  if (index >= 0 && index <= 4) return index;
  return validIndex(index) ? 0 : -1;
}

void Language_Set_Csv::start() { show(*this, languageText(CSVNUM)); }

void Language_Set_Csv_Plus::start() { show(*this, String_Front + languageText(CSVNUM) + String_Back); }

void Language2_Set_Csv_Plus::start() { show(*this, String_Front + dataText(CSVNUM) + String_Back); }

void Language_Set_Csv_Mix::start() {
  show(*this, String_Front + languageText(CSVNUM_1) + String_Middle + languageText(CSVNUM_2) + String_Back);
}

std::string& Language_Set::Field(int index) {
  std::string* fields[] = {&ENG, &KOR, &JAP, &CHA, &THI, &IND, &RUA, &VIT, &POR, &GER, &TUR};
  return *fields[index];
}

void Language_Set::start() {
  ff::Label* label = object().get<ff::Label>();
  if (!label) {
    ff::log::warn(object().path(), ": a language label component without a label");
    return;
  }
  const int index = CurrentLanguageIndex();
  const int slot = LanguageSetFontSlot(index);
  if (JUSTFONT) {
    if (slot >= 0) label->font = FontManager::Font(slot);
    return;
  }
  for (int i = 1; i < RefLanguage::kLanguages; ++i)
    if (Field(i).empty()) Field(i) = ENG;
  if (slot < 0) return;
  Font_Numb = slot;
  label->font = FontManager::Font(Font_Numb);
  label->setText(Field(index));
}

void LABEL_TIME_LANG::start() {
  ff::Label* label = object().get<ff::Label>();
  if (!label) return;
  // A clock for a person to read, so the wall clock and the user's own date format are right here.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment: the plain format will do.
  }
  out << std::put_time(&local, "%x %X") << " - " << engine().device().language;
  label->setText(out.str());
}

void Language_Test::awake() {
  if (TestMode) engine().prefs().setInt("Language", static_cast<int>(Language));
}
