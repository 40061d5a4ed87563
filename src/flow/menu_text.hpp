#pragma once
// The menu's texts: a label fits whatever it is given to its own box (platform/widgets.hpp), so
// setting a text is all a screen does. A MenuCaption takes its text from the text tables when its
// scene starts.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

// Sets the label's text (a null label is skipped).
void SetFitted(ff::Label* label, std::string text);

class MenuCaption : public ff::Component {
 public:
  int CSVNUM = 0;
  bool DataText = false;  // a data text instead of a language text
  std::string String_Front, String_Back;
  void start() override;
};
