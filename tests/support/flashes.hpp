#pragma once
// Flashes spawned over an interface object: the effects laid on the UI root exactly where it is.
#include <cmath>

#include "platform/engine.hpp"

namespace fftest {

inline int FlashesOver(ff::Engine& e, const ff::Object& at) {
  int n = 0;
  const ff::Vec2 p = at.worldPosition();
  if (const ff::Object* root = e.find("UI Root"))
    for (const ff::Object* c : root->children()) {
      const ff::Vec2 q = c->worldPosition();
      if (!c->destroyed() && std::abs(q.x - p.x) < 0.5f && std::abs(q.y - p.y) < 0.5f) ++n;
    }
  return n;
}

}  // namespace fftest
