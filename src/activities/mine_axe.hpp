#pragma once
// The miner's axe: each time it meets the rock, a spark at the axe and one strike sound.
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Mine_Axe : public ff::Component {
 public:
  std::string SFX_HIT;  // the clip played once per strike
  ff::Template FX_HIT;  // copied at the axe's head
  ff::Object* FX_PARENT = nullptr;
  std::string RockTag = "MineRock";
  int Strikes = 0;  // strikes so far, for the screen's own counters

  void onContact(ff::Collider& other) override;
};

// The looks of a strike or a tap: a picture that grows and fades, then goes.
ff::Template MineSpark(std::string picture, float size);
