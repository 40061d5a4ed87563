#pragma once
// Labels that translate themselves: each sits on an object with an ff::Label and, once, when its
// scene starts, sets the label's text and font for the current language ("Language", 0..10).
// A later change of language shows when the scene is started again.
#include <string>

#include "platform/engine.hpp"

// The current language index as stored; an absent key reads as 0 (English).
int CurrentLanguageIndex();
// The font slot a Language_Set label uses for a language index: the CJK scripts and Thai have
// slots of their own, every other language shares slot 0. -1 outside 0..10.
int LanguageSetFontSlot(int index);

// Language text CSVNUM.
class Language_Set_Csv : public ff::Component {
 public:
  int CSVNUM = 0;
  void start() override;
};

// String_Front + language text CSVNUM + String_Back.
class Language_Set_Csv_Plus : public ff::Component {
 public:
  int CSVNUM = 0;
  std::string String_Front;
  std::string String_Back;
  void start() override;
};

// String_Front + data text CSVNUM + String_Back.
class Language2_Set_Csv_Plus : public ff::Component {
 public:
  int CSVNUM = 0;
  std::string String_Front;
  std::string String_Back;
  void start() override;
};

// String_Front + language text CSVNUM_1 + String_Middle + language text CSVNUM_2 + String_Back.
class Language_Set_Csv_Mix : public ff::Component {
 public:
  std::string String_Front;
  int CSVNUM_1 = 0;
  std::string String_Middle;
  int CSVNUM_2 = 0;
  std::string String_Back;
  void start() override;
};

// A text written into the scene in each language; an empty one shows the English text.
// With JUSTFONT only the font follows the language and the label keeps its text.
class Language_Set : public ff::Component {
 public:
  bool JUSTFONT = false;
  std::string ENG, KOR, JAP, CHA, THI, IND, RUA, VIT, POR, GER, TUR;
  int Font_Numb = 0;
  void start() override;
  // The field of language index 0..10.
  std::string& Field(int index);
};

// The local date and time, " - ", and the device's language name.
class LABEL_TIME_LANG : public ff::Component {
 public:
  void start() override;
};

// A developer switch: with TestMode set it stores its language as the player's as soon as it
// comes alive, before any label of the scene starts.
class Language_Test : public ff::Component {
 public:
  enum TestLanguage { English = 0, Korean = 1, Japanese = 2, Chinese = 3 };
  bool TestMode = false;
  TestLanguage Language = English;
  void awake() override;
};
