#pragma once
// What the feedback files share, internal to them: looking up a numbered entry, the pieces every
// template is made of, and the builders of each kind's catalogue.
//
// Sizes are given in reference pixels as the art was drawn; a template converts them to the units
// of the layer it lands in, so an entry spawned in the field and one spawned on the interface look
// the same size on screen.
#include <string>
#include <vector>

#include "battle/feedback.hpp"
#include "battle/feedback_motion.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "tables/heroes.hpp"

namespace feedback {

// ---- Lookups --------------------------------------------------------------------------------

bool EffectsOff(ff::Engine& engine);
// The clip at n of a list, or nothing for a number the list does not hold.
const std::string* ClipAt(const std::vector<std::string>& list, int n);
// The template at n, or nothing for a number the list does not hold or an empty entry.
const ff::Template* TemplateAt(const std::vector<ff::Template>& list, int n);
// Puts a template at entry `n` of a catalogue list, growing the list to hold it.
void Put(std::vector<ff::Template>& list, int n, ff::Template tmpl);
// The local position under `parent` of a point of its layer.
ff::Vec2 LocalFor(const ff::Object* parent, ff::Vec2 world);

template <class T>
void Register(T*& slot, T* self) {
  slot = self;
}
template <class T>
void Unregister(T*& slot, T* self) {
  if (slot == self) slot = nullptr;
}

// ---- Template pieces ------------------------------------------------------------------------

inline constexpr ff::Color kHeroColour[tables::kHeroes] = {ff::Color::rgb(0x3d7be0), ff::Color::rgb(0x45a84a),
                                                           ff::Color::rgb(0x8a55d0), ff::Color::rgb(0xe9b730),
                                                           ff::Color::rgb(0xd2443a)};

// Draw order: effects over the fighters, numbers over the effects.
inline constexpr int kDepthGround = -40;
inline constexpr int kDepthBackdrop = -50;
inline constexpr int kDepthFx = 40;
inline constexpr int kDepthNumber = 70;
inline constexpr int kDepthUi = 300;

// The looks vary a little from one spawn to the next without drawing from the game's random
// source: whether a number or a spark is shown must never change how a fight goes. The sequence
// runs per engine, so every run shows the same looks.
float Spread(const ff::Object& o, float lo, float hi);

// Effects grow in steps of 1/16, so each picture is drawn at a handful of sizes that stay cached
// instead of a new size every frame.
float Step(float s);

// Layer units per reference pixel, and which way is up on the layer.
float U(const ff::Object& o);
float Up(const ff::Object& o);

ff::Sprite& Picture(ff::Object& o, const char* name, ff::Vec2 px, int depth, ff::Vec2 offsetPx = {});
ff::Object& Child(ff::Object& parent, const char* name, ff::Vec2 px = {});
FeedbackMotion& Motion(ff::Object& o, float life);

// ---- The catalogues of each kind ------------------------------------------------------------

// Manager_Effect with its slashes, sparks, field effects, pings and sounds; its numbers and
// banners come from the builders below.
Manager_Effect& BuildEffects(ff::Engine& e, ff::Object& holder, ff::Object& fieldRoot, ff::Object& uiRoot);
Manager_Effect2& BuildEffects2(ff::Engine& e, ff::Object& holder);
// Manager_Effect.EF_TEXT, by style.
std::vector<ff::Template> NumberTemplates();
// Manager_Effect.EF_UI, by banner.
std::vector<ff::Template> BannerTemplates();
EffectManager& BuildMessages(ff::Engine& e, ff::Object& holder, ff::Object& uiRoot);
InGame_ObjectManager& BuildObjects(ff::Engine& e, ff::Object& holder);
InGameBgm& BuildMusic(ff::Engine& e, ff::Object& holder);
ItemManager& BuildItems(ff::Engine& e, ff::Object& holder);

}  // namespace feedback
