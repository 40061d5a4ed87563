#pragma once
// What the scenes before the battle share: the title art (the party under the game's name on
// the first map), big captioned buttons and the boxes of their panels.
#include <string>

#include "flow/menu_builder.hpp"
#include "platform/engine.hpp"

namespace scenes {

inline const ff::Color kNight = ff::Color::rgb(0x15121c);

// The font slot of the player's language, for labels whose text comes later.
int PlayerFont(ff::Engine& e);

// A builder for the start-up screens: captions in the player's language.
menu::Builder FlowBuilder(ff::Engine& e);

// The first map's art with the five heroes standing on it, and the game's name above them.
void addTitleArt(ff::Engine& e, ff::Object& parent, float nameY, float feetY, bool subtitle = true);

// A button with a picture behind a caption (language text `text`); the tap sends op(num).
ff::Object& addBigButton(menu::Builder& b, ff::Object& parent, const std::string& name, ff::Vec2 at, ff::Vec2 size,
                         const char* picture, int text, float textSize, ff::Object* target, const char* op, int num = 0,
                         int depth = 60);

// A panel over the whole screen: dimmed behind, an opaque box in the middle, a title on top.
ff::Object& addPanelBox(menu::Builder& b, ff::Object& parent, const std::string& name, ff::Vec2 box, int title,
                        int depth = 500);

}  // namespace scenes
