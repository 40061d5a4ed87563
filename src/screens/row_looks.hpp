#pragma once
// Looks that follow what a row shows, brought up to date just before a frame is drawn: a
// button's picture and price dim with its face, and a name moves up to make room for a
// description that needs two lines.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

namespace menu {

// The face's rules dim only the face; a bright coin and price on a dark face would still read
// as a button to press, so what lies on the face dims with it.
class Dimmed_Face : public ff::Component {
 public:
  ff::Sprite* Face = nullptr;
  float Dimmed = 0.45f;  // the alpha of what lies on the face while the face is dimmed

  void awake() override { engine().poseBeforeDraw(*this); }
  void pose() override {
    if (!Face) return;
    const float a = Face->alpha < 1.0f ? Dimmed : 1.0f;
    for (ff::Object* c : object().children()) c->alpha = a;
  }
};

// What lies on the button's face dims with the face.
inline void DimWithFace(ff::Object& button, ff::Sprite& face) { button.add<Dimmed_Face>().Face = &face; }

// A name over its description in a row too low for both at full size on three lines: a
// description that wraps is set smaller, and the pair moves up so the lines do not touch.
class Name_Over_Text : public ff::Component {
 public:
  ff::Label* Name = nullptr;
  ff::Label* Text = nullptr;
  float TextSize = 15;     // the description's size on one line
  float WrappedSize = 13;  // ... and on two
  float NameRise = 4;      // how far the name moves up over a wrapped description
  float TextRise = 2;

  void awake() override { engine().poseBeforeDraw(*this); }
  void pose() override {
    if (!Name || !Text) return;
    // Decided once per text, so the size never swings between the two.
    if (Text->text != shown_) {
      shown_ = Text->text;
      Text->fontSize = TextSize;
      if (Text->fitted().lines > 1) Text->fontSize = WrappedSize;
    }
    const bool wrapped = Text->fitted().lines > 1;
    Name->offset.y = wrapped ? -NameRise : 0;
    Text->offset.y = wrapped ? -TextRise : 0;
  }

 private:
  std::string shown_;
};

}  // namespace menu
