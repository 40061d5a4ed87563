#pragma once
// Captions of the menu that fit their boxes in every language: a label with a FitText shrinks
// its font until its widest line fits, and a MenuCaption takes its text from the text tables
// when its scene starts.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// Width of a text in units of its font size, from the letters' usual advances; markup is not
// counted. Close enough to keep a caption inside its box without a renderer at hand.
float EstimateTextWidth(const std::string& text);

class FitText : public ff::Component {
 public:
  float maxWidth = 100;
  float baseSize = 20;
  float minSize = 11;
  FitText() = default;
  FitText(float width, float size) : maxWidth(width), baseSize(size) {}
  void fit(ff::Label& label) const;
};

// Sets the label's text and shrinks it to its box when it has a FitText.
void SetFitted(ff::Label* label, std::string text);

class MenuCaption : public ff::Component {
 public:
  int CSVNUM = 0;
  bool DataText = false;     // a data text instead of a language text
  std::string String_Front, String_Back;
  void start() override;
};
