#pragma once
// Buttons that move between scenes: a jump to a named scene, the shop and upgrade jumps that
// store the page to open, and the back key's way out of a scene.
#include <string>

#include "platform/engine.hpp"

class Button_ToScene : public ff::Component {
 public:
  std::string NEXTSCENE;
  void onPointer(ff::PointerEvent e) override;
};

// Stores its page (0..3) in "SHOP", then loads "4_Shop"; a page outside 0..3 stores nothing.
class Button_ToShop : public ff::Component {
 public:
  int STATE_IGAWDA = 0;
  void onPointer(ff::PointerEvent e) override;
};

// The same with "UPGRADE" and "11_Upgrade".
class Button_ToUpgrade : public ff::Component {
 public:
  int STATE_IGAWDA = 0;
  void onPointer(ff::PointerEvent e) override;
};

// The device's back key loads BackScene.
class ToBackBtn : public ff::Component {
 public:
  std::string BackScene;
  void update(float dt) override;
};
