/*
 * Sizes menu captions without a renderer. A table of letter advances, in units of the font size,
 * is summed over the widest line of a text, and FitText turns that sum into a font size. Text
 * reaches a label through SetFitted, which refits on each change; MenuCaption picks the language's
 * font first and then sends its table text the same way.
 */
#include "screens/menu_text.hpp"

#include <algorithm>

#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"
#include "tables/language_labels.hpp"

namespace {

float advance(char32_t c) {
  if (c == ' ') return 0.3f;
  if (c == ',' || c == '.' || c == ':' || c == '!' || c == '\'' || c == 'i' || c == 'l' || c == 'I') return 0.3f;
  if (c >= 'A' && c <= 'Z') return c == 'M' || c == 'W' ? 0.85f : 0.66f;
  if (c < 0x80) return c == 'm' || c == 'w' ? 0.8f : 0.56f;
  if (c >= 0x400 && c < 0x530) return 0.64f;                          // Cyrillic
  if (c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E)) return 0;  // Thai marks
  if (c >= 0x0E00 && c < 0x0E80) return 0.58f;                        // Thai letters
  if (c >= 0x1100 && c < 0x1200) return 1.0f;                         // Hangul jamo
  if (c >= 0x2E80) return 1.0f;                                       // CJK, kana, Hangul syllables, full-width
  return 0.62f;
}

}  // namespace

float EstimateTextWidth(const std::string& s) {
  float widest = 0, line = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '[') {
      const std::size_t close = s.find(']', i);
      // One or six characters between brackets, as in [b] or [ffcc00], count as markup and add no
      // width; other brackets are measured as letters.
      if (close != std::string::npos && (close - i == 2 || close - i == 7)) {
        i = close + 1;
        continue;
      }
    }
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      widest = std::max(widest, line);
      line = 0;
      i += 2;
      continue;
    }
    if (s[i] == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++i;
      continue;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    int n = 1;
    if (b >= 0xF0) c = b & 0x07, n = 4;
    else if (b >= 0xE0) c = b & 0x0F, n = 3;
    else if (b >= 0xC0) c = b & 0x1F, n = 2;
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    line += advance(c);
    i += static_cast<std::size_t>(n);
  }
  return std::max(widest, line);
}

void FitText::fit(ff::Label& label) const {
  const float w = EstimateTextWidth(label.text);
  float size = baseSize;
  // A width of 10 at size 20 needs 200, so a box of 150 brings the size down to 15. Starting from
  // baseSize each time lets a shorter text grow back.
  if (w * size > maxWidth && w > 0) size = std::max(minSize, maxWidth / w);
  label.fontSize = size;
}

void SetFitted(ff::Label* label, std::string text) {
  if (!label) return;
  if (text == label->text) return;
  label->text = std::move(text);
  if (auto* f = label->object().get<FitText>()) f->fit(*label);
}

void MenuCaption::start() {
  auto* label = object().get<ff::Label>();
  auto* t = DataTableManager::instance;
  if (!label || !t) return;
  const int index = CurrentLanguageIndex();
  if (LanguageSetFontSlot(index) >= 0) label->font = FontManager::Font(index);
  const std::string& body = DataText ? t->GetLanguageData_Data(CSVNUM) : t->GetLanguageData(CSVNUM);
  // SetFitted returns early on equal text, so clearing makes it fit even a caption already in
  // place.
  label->text.clear();
  SetFitted(label, String_Front + body + String_Back);
}
