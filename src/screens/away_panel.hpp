#pragma once
// "While you were away": what the catch-up brought, shown once over the battle that follows it.
#include <string>

#include "platform/engine.hpp"

namespace menu {

// Builds the panel when a catch-up left a report to tell (nothing otherwise, and never in a
// run without looks), in the first scene that asks after the catch-up: the lobby, or the battle
// when the way in goes straight there. The panel's root, or null when there was nothing to tell.
ff::Object* BuildAwayPanel(ff::Engine& e, ff::Object& uiRoot);

struct Builder;
// The "Progress while away" switch of the pause overlay: a tap turns it on or off.
void AddAwaySwitch(Builder& b, ff::Object& parent, ff::Vec2 at, int depth);

// "3:05:09": hours, minutes and seconds, the same in every language.
std::string AwayDuration(double seconds);

}  // namespace menu
