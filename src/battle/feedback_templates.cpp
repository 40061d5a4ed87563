// The look and motion of every feedback template, and the catalogues that hold them.
//
// Sizes are given in reference pixels as the art was drawn; a template converts them to the units
// of the layer it lands in, so an entry spawned in the field and one spawned on the interface look
// the same size on screen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "battle/feedback.hpp"
#include "battle/feedback_motion.hpp"
#include "flow/display_components.hpp"
#include "flow/sound_bank.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"
#include "tables/language_labels.hpp"

namespace {

using ff::Color;
using ff::Object;
using ff::Vec2;

// Indexed by hero number, 0 to 4, without a range check by the templates that use it.
constexpr Color kHeroColour[5] = {Color::rgb(0x3d7be0), Color::rgb(0x45a84a), Color::rgb(0x8a55d0),
                                  Color::rgb(0xe9b730), Color::rgb(0xd2443a)};

// Draw order: effects over the fighters, numbers over the effects.
constexpr int kDepthGround = -40;
// Lower than the ground, so the tiles are drawn over the backdrop.
constexpr int kDepthBackdrop = -50;
constexpr int kDepthFx = 40;
constexpr int kDepthNumber = 70;
constexpr int kDepthUi = 300;

// The looks vary a little from one spawn to the next without drawing from the game's random
// source: whether a number or a spark is shown must never change how a fight goes.
float Spread(float lo, float hi) {
  // The counter is shared by every caller, so a value depends on how many spreads were asked for
  // before it, and the sequence repeats from one run to the next. Multiplying and shifting scatter
  // neighbouring counts; unsigned overflow simply wraps and is part of the mixing.
  static std::uint32_t n = 0;
  std::uint32_t x = ++n * 0x9e3779b9u;
  x ^= x >> 16;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  // The low 16 bits are scaled so that 0 gives lo and 65535 gives hi, both ends included.
  return lo + (hi - lo) * static_cast<float>(x & 0xffffu) / 65535.0f;
}

// Layer units per reference pixel, and which way is up on the layer.
float U(const Object& o) { return o.layer == ff::Layer::UI ? 1.0f : 1.0f / o.engine().camera().pixelsPerUnit(); }
// Multiplying a height by this lets templates treat positive y as upward on either layer; on the
// interface y grows downward.
float Up(const Object& o) { return o.layer == ff::Layer::UI ? -1.0f : 1.0f; }

// Size and offset are converted once, from the layer the object is on now, so the object must
// already be on its final layer. The sprite is returned so that the caller can tint it.
ff::Sprite& Picture(Object& o, const char* name, Vec2 px, int depth, Vec2 offsetPx = {}) {
  const float u = U(o);
  auto& s = o.add<ff::Sprite>(name, px * u, depth);
  s.offset = {offsetPx.x * u, offsetPx.y * u * Up(o)};
  return s;
}

// A picture whose bottom centre stands on the object's point.
ff::Sprite& FeetPicture(Object& o, const char* name, Vec2 px, int depth) {
  // Half the height upward: a picture 180 pixels tall has its centre 90 pixels above the point.
  return Picture(o, name, px, depth, {0, px.y * 0.5f});
}

// Takes an offset in pixels with positive y upward, and converts it with the parent's layer.
Object& Child(Object& parent, const char* name, Vec2 px = {}) {
  Object& c = parent.engine().create(name, &parent);
  c.position = {px.x * U(parent), px.y * U(parent) * Up(parent)};
  return c;
}

// An index outside the known languages falls back to font 0 instead of reaching the font table.
int LanguageFont() {
  const int index = CurrentLanguageIndex();
  return index >= 0 && index < RefLanguage::kLanguages ? FontManager::Font(index) : 0;
}

// The fallback covers three cases: no table manager yet, no row for this number, and an empty
// translation. The row is checked before it is read, and the result is a copy, so it does not
// depend on the table afterwards.
std::string Text(int n, const char* fallback) {
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return fallback;
}

// The font is chosen when the caption is built, so one already on screen does not follow a later
// change of language.
ff::Label& Caption(Object& o, std::string text, float sizePx, Color colour, int depth) {
  auto& l = o.add<ff::Label>(std::move(text), sizePx * U(o));
  l.color = colour;
  l.depth = depth;
  l.font = LanguageFont();
  return l;
}

// Apart from life the motion keeps its defaults, so an object given one removes itself at the end
// unless the caller clears destroyAtEnd.
FeedbackMotion& Motion(Object& o, float life) {
  auto& m = o.add<FeedbackMotion>();
  m.life = life;
  return m;
}

// ---- Field effects ------------------------------------------------------------------------

ff::Template HitSpark(const char* picture, float sizePx, float life) {
  // The lambda copies the picture pointer, not the characters, so the name must outlive the
  // template; the callers pass string literals.
  return [=](Object& o) {
    Picture(o, picture, {sizePx, sizePx}, kDepthFx + 5);
    // A random tilt keeps repeated hits on one spot from looking the same.
    o.rotation = Spread(-30.0f, 30.0f);
    auto& m = Motion(o, life);
    m.popFrom = 0.45f;
    m.popPeak = 1.2f;
    m.popIn = 0.06f;
    m.settle = 0.08f;
    // With a life of 0.26 the fade starts at 0.091 seconds, before the settle ends at 0.14, so the
    // spark is already thinning as it shrinks back.
    m.fadeAt = 0.35f;
  };
}

// The name table is static, so the returned lambda can read it after this function ends. The hero
// number must be 0 to 4.
ff::Template HeroSlash(int hero) {
  static const char* const names[5] = {"FX_Slash_0", "FX_Slash_1", "FX_Slash_2", "FX_Slash_3", "FX_Slash_4"};
  return [hero](Object& o) {
    Picture(o, names[hero], {150, 150}, kDepthFx);
    o.rotation = Spread(-25.0f, 20.0f);
    auto& s = o.add<Slash>();
    s.Vec3_Scale = {0.7f, 0.7f, 1};
    s.speed = {2.2f, 2.2f, 1};
    auto& m = Motion(o, 0.26f);
    // Slash drives the scale here; if the motion wrote it too, the two would overwrite each other.
    // The motion still supplies the fade and the removal.
    m.scales = false;
    m.fadeAt = 0.4f;
  };
}

ff::Template EnemySlash() {
  return [](Object& o) {
    Picture(o, "FX_Slash_Enemy", {130, 130}, kDepthFx);
    auto& s = o.add<Slash>();
    s.Vec3_Scale = {0.8f, 0.8f, 1};
    s.speed = {1.6f, 1.6f, 1};
    auto& m = Motion(o, 0.24f);
    // As for the hero's slash, the scale belongs to Slash and the motion only fades and removes.
    m.scales = false;
    m.fadeAt = 0.4f;
  };
}

ff::Template SkillPing(int hero) {
  return [hero](Object& o) {
    // Two levels below the slashes, so a strike on the same spot stays readable.
    auto& s = Picture(o, "FX_SkillCast", {120, 120}, kDepthFx - 2);
    s.tint = kHeroColour[hero];
    auto& m = Motion(o, 0.5f);
    m.popFrom = 0.3f;
    m.popPeak = 1.25f;
    m.popIn = 0.12f;
    // Growth starts straight from the peak: from 1.25 at 0.12 seconds it reaches about 1.48 at the
    // end of the 0.5 second life.
    m.settle = 0;
    m.growPerSecond = 0.6f;
    m.fadeAt = 0.3f;
  };
}

// A picture that bursts in, lingers and fades: the shape of most field effects.
struct BurstSpec {
  // The catalogue fills this by position, so a new field belongs at the end; inserting or
  // reordering one would silently shift the numbers of the existing entries.
  const char* picture;
  Vec2 sizePx;
  bool feet = false;
  float life = 0.8f;
  float popFrom = 0.5f, popPeak = 1.1f, popIn = 0.1f;
  float grow = 0;
  float spin = 0;
  float risePx = 0;   // pixels per second
  float fadeAt = 0.55f;
  int depth = kDepthFx;
};

// Settle is not part of the spec, so the default 0.08 seconds applies and growth counts from popIn
// + 0.08. A grow of 0.1 over a life of 1.6 with popIn 0.3 ends at a scale of about 1.12.
ff::Template Burst(BurstSpec b) {
  return [b](Object& o) {
    // Feet pictures stand on the spawn point; the others are centred on it.
    if (b.feet) FeetPicture(o, b.picture, b.sizePx, b.depth);
    else Picture(o, b.picture, b.sizePx, b.depth);
    auto& m = Motion(o, b.life);
    m.popFrom = b.popFrom;
    m.popPeak = b.popPeak;
    m.popIn = b.popIn;
    m.growPerSecond = b.grow;
    m.spin = b.spin;
    // The rise is given in pixels, so it is converted to the layer's units and direction like the
    // sizes.
    m.velocity = {0, b.risePx * U(o) * Up(o)};
    m.fadeAt = b.fadeAt;
  };
}

// The party falls: the field darkens under a cloud of dust.
ff::Template DefeatShade() {
  return [](Object& o) {
    auto& shade = o.add<ff::Panel>(Vec2{800, 640} * U(o), Color::rgb(0x0a0610, 175), kDepthFx + 20);
    (void)shade;
    auto& m = Motion(o, 4.5f);
    // The panel must cover the field at full size from the start, so it changes only in opacity:
    // in over 0.6 seconds, held until 3.825, gone at 4.5.
    m.scales = false;
    m.fadeIn = 0.6f;
    m.fadeAt = 0.85f;
    // The dust has a motion of its own and removes itself after 1.2 seconds while the shade stays.
    Object& dust = Child(o, "Dust");
    // One level above the shade, so the cloud is not darkened by it.
    Picture(dust, "FX_Death", {300, 300}, kDepthFx + 21);
    auto& d = Motion(dust, 1.2f);
    d.popFrom = 0.4f;
    d.popPeak = 1.2f;
    d.popIn = 0.2f;
    d.growPerSecond = 0.3f;
    d.fadeAt = 0.4f;
  };
}

// The UI flash over a button that was used.
ff::Template ButtonFlash() {
  return [](Object& o) {
    auto& s = Picture(o, "Skill_Ready_Glow", {128, 128}, kDepthUi + 40);
    s.tint = Color::rgb(0xfff2b0);
    auto& m = Motion(o, 0.4f);
    m.popFrom = 0.6f;
    m.popPeak = 1.35f;
    m.popIn = 0.12f;
    m.settle = 0;
    m.growPerSecond = 0.5f;
    // Fading starts at 0.1 seconds, just before the pop peaks at 0.12, so the flash never rests at
    // full strength.
    m.fadeAt = 0.25f;
  };
}

// ---- Numbers ------------------------------------------------------------------------------

struct NumberStyle {
  // Filled by position in the EF_TEXT list, so the order of the fields matters. Plain styles leave
  // out the last two.
  Color colour;
  float digitPx;       // drawn height of a digit
  float life;
  float popFrom, popPeak;
  bool critical = false;
  Color burst = Color::rgb(0xff5a1f);
};

// Builds the number's parts but shows no digits: the digits and the K stay hidden until
// SetTextData() is sent to the component added here. The style is captured by value, so the
// template does not depend on the caller's copy.
ff::Template Number(NumberStyle st) {
  return [st](Object& o) {
    const float u = U(o);
    // Digits overlap a little: a height of 48 gives a width of 36 and a step of 28.8.
    const float h = st.digitPx, w = h * 0.75f, step = w * 0.8f;
    Img_Text* it = nullptr;
    if (st.critical) {
      // The burst sits behind the number and the star rides at its upper right.
      Picture(o, "Num_Cri", {h * 3.3f, h * 2.0f}, kDepthNumber - 2).tint = st.burst;
      auto& cri = o.add<Img_Text_Cri>();
      it = &cri;
    } else {
      it = &o.add<Img_Text>();
    }
    Object& row = Child(o, "Row");
    it->Row = &row;
    // In layer units, because SetTextData() uses it to move the row without converting.
    it->RowStep = step * u;
    for (int d = 0; d < 10; ++d) it->Sprite_[static_cast<std::size_t>(d)] = "Num_" + std::to_string(d);
    for (int k = 0; k < 6; ++k) {
      // Place 0, the units, stands at x = 0 and each higher place one step further left, matching
      // the order that LayoutDigits() fills.
      Object& r = Child(row, "Digit", {-step * static_cast<float>(k), 0});
      auto& s = Picture(r, "Num_0", {w, h}, kDepthNumber + k);  // lower places drawn over higher ones
      s.tint = st.colour;
      it->NumberRender[static_cast<std::size_t>(k)] = &s;
      r.setActive(false);
    }
    // The K takes the slot to the right of the units, which is why centring counts one more step
    // when it shows.
    Object& mark = Child(row, "K", {step, 0});
    Picture(mark, "Num_K", {w, h}, kDepthNumber + 6).tint = st.colour;
    mark.setActive(false);
    it->OB_K = &mark;
    if (st.critical) {
      // Valid because the same flag chose Img_Text_Cri above.
      auto* cri = static_cast<Img_Text_Cri*>(it);
      Object& star = Child(row, "Critical");
      auto& s = Picture(star, "FX_Hit_Normal", {h * 1.1f, h * 1.1f}, kDepthNumber + 8);
      s.tint = Color::rgb(0xfff3a0);
      star.rotation = 15;
      cri->CRI_TEXT_POS = &star;
      // One caption step is half a digit: the star keeps its place beside the number's middle.
      cri->CaptionUnit = Vec2{step * u, step * u * Up(o)} * (0.5f / 0.037f);
    }
    auto& m = Motion(o, st.life);
    m.popFrom = st.popFrom;
    m.popPeak = st.popPeak;
    m.popIn = 0.07f;
    m.settle = 0.1f;
    m.fadeAt = 0.6f;
    // The sideways spread keeps numbers spawned together from covering each other exactly.
    m.velocity = {Spread(-30.0f, 30.0f) * u, 150.0f * u * Up(o)};
    // The rise slows steadily: 150 pixels per second with this drag tends towards 60 pixels.
    m.drag = 2.5f;
  };
}

// ---- Interface: banners, popups, messages, captions ----------------------------------------

// A ribbon stamped onto the screen with its caption, held, then lifted away.
ff::Template Banner(const char* picture, std::function<std::string()> caption, Color captionColour, float life) {
  // The caption is a function called at each spawn, not text fixed when the catalogue is built, so
  // it follows the language and the wave of that moment.
  return [=](Object& o) {
    Picture(o, picture, {600, 140}, kDepthUi + 10);
    Object& cap = Child(o, "Caption", {0, 2});
    auto& l = Caption(cap, caption(), 46, captionColour, kDepthUi + 12);
    l.shadow = true;
    auto& m = Motion(o, life);
    // Starting large, dipping under full size to 0.94 and easing back to 1 gives the look of a
    // stamp.
    m.popFrom = 1.7f;
    m.popPeak = 0.94f;
    m.popIn = 0.14f;
    m.settle = 0.08f;
    m.fadeIn = 0.1f;
    // Places the fade in the last 0.35 seconds whatever the life: a life of 2 gives 0.825, so it
    // starts at 1.65. The life must be longer than 0.35 for the start to be positive.
    m.fadeAt = (life - 0.35f) / life;
    m.velocity = {0, 0};
  };
}

std::string StageStartCaption() {
  const int wave = FeedbackBattle::Wave();
  // A wave of 0 or less is shown as 1. With the fallback text, wave 12 reads "12F".
  return std::to_string(wave > 0 ? wave : 1) + Text(249, "F");
}

// "+amount" beside the currency's picture, rising out of the counter area.
ff::Template GainPopup(const char* icon, Color iconTint, Color textColour) {
  return [=](Object& o) {
    Picture(o, "Panel_Dark", {300, 70}, kDepthUi + 20);
    // The icon sits 105 pixels left of the centre, and the text is moved 18 pixels right to make
    // room for it.
    Picture(o, icon, {46, 46}, kDepthUi + 22, {-105, 0}).tint = iconTint;
    Object& text = Child(o, "Text", {18, 0});
    auto& l = Caption(text, "", 34, textColour, kDepthUi + 23);
    // The label starts empty, and its text is set through this component. Both are on the same
    // child, so the pointer lives as long as its user.
    auto& c = text.add<Label_Message>();
    c.Label_This = &l;
    auto& m = Motion(o, 1.5f);
    m.popFrom = 0.6f;
    m.popPeak = 1.12f;
    m.popIn = 0.1f;
    m.settle = 0.08f;
    m.fadeAt = 0.65f;
    m.velocity = {0, 40 * U(o) * Up(o)};
  };
}

// A line of text on a dark band; the colour says what kind of message it is.
ff::Template MessageBand(Color colour) {
  return [=](Object& o) {
    Picture(o, "Panel_Dark", {520, 60}, kDepthUi + 30);
    Object& text = Child(o, "Text");
    auto& l = Caption(text, "", 28, colour, kDepthUi + 31);
    // Slightly narrower than the 520 pixel band, so long lines break before reaching its edges.
    l.wrapWidth = 500 * U(o);
    auto& c = text.add<Label_Message>();
    c.Label_This = &l;
    auto& m = Motion(o, 1.9f);
    m.popFrom = 0.85f;
    m.popPeak = 1.04f;
    m.popIn = 0.08f;
    m.settle = 0.06f;
    m.fadeIn = 0.08f;
    m.fadeAt = 0.75f;
    // Without drag the band drifts evenly, about 49 pixels over its 1.9 seconds.
    m.velocity = {0, 26 * U(o) * Up(o)};
  };
}

// A special ability's name over its hero, in the style of the kind of ability.
ff::Template PassiveCaption(Color colour) {
  return [=](Object& o) {
    Object& text = Child(o, "Text", {0, 70});
    auto& l = Caption(text, "", 28, colour, kDepthNumber + 10);
    // The component that receives the text is on the spawned object itself, while the label it
    // fills is on the child 70 pixels higher.
    auto& c = o.add<FeedbackCaption>();
    c.Label_This = &l;
    auto& m = Motion(o, 1.3f);
    m.popFrom = 0.5f;
    m.popPeak = 1.15f;
    m.popIn = 0.1f;
    m.settle = 0.08f;
    m.fadeAt = 0.6f;
    m.velocity = {0, 60 * U(o) * Up(o)};
    // Drag makes the caption slow down over the hero, tending towards 40 pixels of rise.
    m.drag = 1.5f;
  };
}

// ---- Pickups and skill looks --------------------------------------------------------------

ff::Template Pickup(const char* picture, float sizePx) {
  return [=](Object& o) {
    o.tag = "ITEMBOX";
    Picture(o, picture, {sizePx, sizePx}, kDepthFx - 10);
    o.add<ff::Collider>(Vec2{sizePx, sizePx} * U(o));
    auto& m = Motion(o, 0.18f);
    // Popping in takes 0.18 seconds, the whole life; the pickup then stays where it is instead of
    // being destroyed.
    m.destroyAtEnd = false;
    m.popFrom = 0.3f;
    m.popPeak = 1.25f;
    m.popIn = 0.1f;
    m.settle = 0.08f;
    // With the fade start at the end of life no fade happens, so the resting pickup stays visible.
    m.fadeAt = 1;
  };
}

// The static table outlives the call, so the lambda needs to capture just the hero number, which
// must be 0 to 4. The two children run separate motions: the spinning ring lasts 0.7 seconds and
// the strike in front of it 0.5.
ff::Template SkillLook(int hero) {
  static const char* const slashes[5] = {"FX_Slash_0", "FX_Slash_1", "FX_Hit_Magic", "FX_Heal", "FX_Slash_4"};
  return [hero](Object& o) {
    Object& ring = Child(o, "Ring");
    Picture(ring, "FX_SkillCast", {200, 200}, kDepthFx - 1).tint = kHeroColour[hero];
    auto& rm = Motion(ring, 0.7f);
    rm.popFrom = 0.3f;
    rm.popPeak = 1.2f;
    rm.popIn = 0.15f;
    // No settle, so the ring stays at 1.2 while it spins and fades.
    rm.settle = 0;
    rm.spin = 140;
    rm.fadeAt = 0.4f;
    Object& strike = Child(o, "Strike");
    Picture(strike, slashes[hero], {220, 220}, kDepthFx + 1);
    auto& sm = Motion(strike, 0.5f);
    sm.popFrom = 0.4f;
    sm.popPeak = 1.3f;
    sm.popIn = 0.1f;
    sm.settle = 0.1f;
    sm.fadeAt = 0.5f;
  };
}

}  // namespace

// ---- Catalogues -----------------------------------------------------------------------------

FeedbackCatalogues BuildBattleFeedback(ff::Engine& e, ff::Object& fieldRoot, ff::Object& uiRoot) {
  // One parent for the six managers built here, so they hang together under the field.
  Object& holder = e.create("Feedback", &fieldRoot);

  auto& fx = e.create("Manager_Effect", &holder).add<Manager_Effect>();
  fx.FieldRoot = &fieldRoot;
  fx.UiRoot = &uiRoot;
  // EFFECT_GAME is given the address of the member, not its present value. Both components are on
  // the same object, so the address stays good while they live.
  fx.object().add<EFFECT_GAME>().thisaudio = &fx.Audio_This;
  for (int h = 0; h < 5; ++h) fx.FX_Slash_Hero.push_back(HeroSlash(h));
  fx.FX_Slash_Enemey = EnemySlash();
  fx.FX_HIT_Normal = HitSpark("FX_Hit_Normal", 92, 0.26f);
  fx.FX_HIT_Magic = HitSpark("FX_Hit_Magic", 100, 0.32f);
  const NumberStyle monsterHurt{Color::rgb(0xffffff), 36, 0.9f, 1.9f, 0.9f};
  // An entry's position is its effect number, so new styles go at the end and the existing order
  // must stay.
  fx.EF_TEXT = {
      Number({Color::rgb(0xff5b4d), 30, 0.85f, 1.7f, 0.9f}),  // 0 hero hurt
      Number(monsterHurt),                                     // 1 (as a monster's)
      Number(monsterHurt),                                     // 2 monster hurt
      Number({Color::rgb(0x8fe3ff), 42, 1.0f, 2.0f, 0.9f}),    // 3 skill damage
      Number({Color::rgb(0x7dff6a), 32, 0.95f, 1.6f, 0.95f}),  // 4 heal
      Number({Color::rgb(0xffd83a), 48, 1.15f, 2.6f, 0.88f, true, Color::rgb(0xff4a1c)}),  // 5 critical
      Number({Color::rgb(0xffa6ff), 50, 1.2f, 2.6f, 0.88f, true, Color::rgb(0x9b3cff)}),  // 6 magic critical
  };
  // Position is again the effect number, and the values follow the field order of BurstSpec. Entry
  // 0 stands on its feet point, lives 1 second and rises 30 pixels per second, so 30 pixels in
  // all.
  fx.EF_ETC = {
      Burst({"FX_LevelUp", {140, 180}, true, 1.0f, 0.5f, 1.08f, 0.12f, 0, 0, 30, 0.55f}),  // 0 level-up
      Burst({"FX_Rebirth", {320, 320}, false, 1.6f, 0.2f, 1.2f, 0.3f, 0.1f, 60, 0, 0.6f, kDepthFx + 30}),  // 1 rebirth
      Burst({"FX_Hit_Magic", {90, 90}, false, 0.4f, 0.4f, 1.2f, 0.08f}),  // 2 sparkle
      ButtonFlash(),                                                     // 3 button flash
      Burst({"FX_SkillCast", {170, 170}, false, 0.75f, 0.3f, 1.15f, 0.15f, 0.2f, 160, 0, 0.45f, kDepthFx - 3}),  // 4 skill cast
      DefeatShade(),                                                     // 5 defeat
      Burst({"FX_Revive", {140, 180}, true, 1.2f, 0.4f, 1.1f, 0.15f, 0, 0, 0, 0.6f}),     // 6 revive
      Burst({"FX_Potion", {120, 140}, true, 1.0f, 0.5f, 1.1f, 0.12f, 0, 0, 25, 0.55f}),   // 7 potion
      Burst({"FX_PartyHeal", {300, 150}, true, 1.2f, 0.4f, 1.1f, 0.15f, 0.1f, 0, 0, 0.6f, kDepthGround + 30}),  // 8 party heal
      Burst({"FX_ChestOpen", {200, 200}, false, 1.0f, 0.3f, 1.25f, 0.14f, 0.15f, 50, 0, 0.5f}),  // 9 chest opening
      Burst({"FX_Death", {128, 128}, false, 0.7f, 0.5f, 1.25f, 0.12f, 0.4f, 0, 40, 0.35f}),   // 10 death
  };
  // The lambdas delay the language lookup until a banner is spawned; looking the text up here
  // would freeze the language of this moment.
  fx.EF_UI = {
      Banner("Banner_StageClear", [] { return Text(36, "Clear!"); }, Color::rgb(0xfff6c8), 2.0f),
      Banner("Banner_Defeat", [] { return Text(251, "Failed"); }, Color::rgb(0xe8def5), 3.5f),
      Banner("Banner_StageStart", StageStartCaption, Color::rgb(0xffffff), 1.8f),
      Banner("Banner_Boss", [] { return Text(373, "Boss") + "!"; }, Color::rgb(0xffe0a0), 2.0f),
  };
  for (int h = 0; h < 5; ++h) fx.EF_SKILL_PING.push_back(SkillPing(h));
  // Both ends are included, which gives 13 clips with the index equal to the clip number.
  for (int n = 0; n <= 12; ++n) fx.SFX_EF.emplace_back(BattleEffectClip(n));

  auto& fx2 = e.create("Manager_Effect2", &holder).add<Manager_Effect2>();
  fx2.object().add<EFFECT_GAME>().thisaudio = &fx2.Audio_This;
  fx2.SFX_EF.emplace_back(PickupEffectClip(0));

  auto& msg = e.create("EffectManager", &holder).add<EffectManager>();
  msg.UiRoot = &uiRoot;
  msg.object().add<EFFECT_GAME>().thisaudio = &msg.Audio_This;
  for (int n = 0; n <= 10; ++n) msg.AudioSound_.emplace_back(EffectSoundClip(n));
  msg.AudioSound_Click.emplace_back(ClickSoundClip(0));
  msg.AudioSound_Success.emplace_back(SuccessSoundClip(0));
  msg.AudioSound_Error.emplace_back(ErrorSoundClip(0));
  // The four bands differ in text colour alone, and the index picks the colour.
  msg.SystemMessageOb = {MessageBand(Color::rgb(0xffffff)), MessageBand(Color::rgb(0xff7b6b)),
                         MessageBand(Color::rgb(0x99ff00)), MessageBand(Color::rgb(0xffd54a))};
  msg.System_Text_Passive = {PassiveCaption(Color::rgb(0xffe066)), PassiveCaption(Color::rgb(0x8fd8ff)),
                             PassiveCaption(Color::rgb(0x99ff00)), PassiveCaption(Color::rgb(0xff9933))};
  msg.SYSOB_GETITEM = {GainPopup("Coin_100", Color::rgb(0xffffff), Color::rgb(0xffd84a)),
                       GainPopup("Gem", Color::rgb(0xffffff), Color::rgb(0x7fdcff))};
  for (int h = 0; h < 5; ++h)
    msg.SYSOB_GET_ARMOR_MATERIAL.push_back(GainPopup("Icon_Blackgem", kHeroColour[h], Color::rgb(0xffffff)));

  auto& objects = e.create("InGame_ObjectManager", &holder).add<InGame_ObjectManager>();
  // An empty entry fills index 0 so that monster k is found at index k.
  objects.Enemy_Ani.emplace_back();
  // The lower bound of 70 holds even without the table; a larger key in the table raises it.
  int kinds = 70;
  if (DataTableManager::instance)
    for (const auto& [key, row] : DataTableManager::instance->refMonster) kinds = std::max(kinds, key);
  for (int k = 1; k <= kinds; ++k) objects.Enemy_Ani.push_back("Mon_" + std::to_string(k));
  static const char* const prefixes[5] = {"K_", "A_", "M_", "P_", "T_"};
  // Pointers to the five member lists let one loop fill them: h = 1 and r = 3 puts "A_3" into
  // Hero_Ani_2.
  std::vector<std::string>* heroes[5] = {&objects.Hero_Ani_1, &objects.Hero_Ani_2, &objects.Hero_Ani_3,
                                         &objects.Hero_Ani_4, &objects.Hero_Ani_5};
  for (int h = 0; h < 5; ++h)
    for (int r = 1; r <= 5; ++r) heroes[h]->push_back(prefixes[h] + std::to_string(r));
  objects.Ob_GOLD = {Pickup("Coin_1", 24), Pickup("Coin_10", 28), Pickup("Coin_100", 34), Pickup("Coin_1000", 40)};
  objects.Ob_GEM = Pickup("Gem", 40);
  objects.Ob_BONE = Pickup("Bone", 40);
  objects.Ob_HEAL = Pickup("Heal_Pickup", 44);
  objects.Ob_POTION = Pickup("Potion", 40);
  objects.Ob_SOULSTONE = Pickup("SoulStone", 40);
  for (int h = 0; h < 5; ++h) objects.Ob_Skill.push_back(SkillLook(h));

  auto& bgm = e.create("InGameBgm", &holder).add<InGameBgm>();
  // Ten of each kind, because InGameBgm::SetBgmForWave() takes the track number modulo 10: wave
  // 101 uses track 0 again.
  for (int t = 0; t < 10; ++t) {
    bgm.GAME_BGM.emplace_back(BattleMusicClip(t, false));
    bgm.GAME_BGM_BOSS.emplace_back(BattleMusicClip(t, true));
  }
  bgm.object().add<BGM_GAME>();

  auto& items = e.create("ItemManager", &holder).add<ItemManager>();
  // Index n is field n; the tables count fields from 1, so 0 shows the first field too.
  items.SpriteTile.push_back("Tile_1");
  items.SpriteBack.push_back("BG_1");
  for (int n = 1; n <= 10; ++n) {
    items.SpriteTile.push_back("Tile_" + std::to_string(n));
    items.SpriteBack.push_back("BG_" + std::to_string(n));
  }
  // The caller gets plain pointers to components on objects under the holder, so they must not be
  // used after those objects are destroyed.
  return {&fx, &fx2, &msg, &objects, &bgm, &items};
}

GroundTile_Manager& AddGroundTiles(ff::Engine& e, ff::Object& parent, ff::Vec2 left, float tileWidth, int count,
                                   bool withBackdrop, ff::Vec2 backdropTopLeft, float backdropWidth) {
  Object& root = e.create("OB_MAP_MANAGER", &parent);
  auto& manager = root.add<GroundTile_Manager>();
  const float tileHeight = tileWidth * 0.5f;  // the tiles are drawn 180 x 90
  for (int i = 0; i < count; ++i) {
    Object& t = e.create("GroundTile", &root);
    // The given point is the top left corner of the strip, while a tile is placed by its centre.
    // With a width of 2 and the corner at 0, 0 the third tile lands at 5, -0.5.
    t.position = left + Vec2{tileWidth * (static_cast<float>(i) + 0.5f), -tileHeight * 0.5f};
    auto& tile = t.add<GroundTile>();
    // A hair wider than its slot, so no seam shows between neighbours.
    tile.SpriteThis = &t.add<ff::Sprite>("Tile_1", Vec2{tileWidth * 1.01f, tileHeight}, kDepthGround);
    // Kept from left to right, so an index matches a place in the strip.
    manager.Sprite_Tiles.push_back(&tile);
  }
  if (withBackdrop) {
    Object& b = e.create("Backdrop", &root);
    // Keeps the picture's 720 by 560 proportion at whatever width the caller asks for.
    const float h = backdropWidth * (560.0f / 720.0f);
    b.position = backdropTopLeft + Vec2{backdropWidth * 0.5f, -h * 0.5f};
    // Drawn a little larger than the field, so a camera shake shows no edge.
    manager.Sprite_Back = &b.add<ff::Sprite>("BG_1", Vec2{backdropWidth, h} * 1.04f, kDepthBackdrop);
  }
  return manager;
}

// ---- Camera shake ---------------------------------------------------------------------------

namespace {

// Where the camera stood before a shake began, so shakes that overlap settle back to it.
class FeedbackCameraRest : public ff::Component {
 public:
  // Shared by the three shake clips of one rig. The flag says whether rest holds a position that
  // has yet to be restored.
  Vec2 rest;
  bool shaking = false;
};

// Builds a clip that moves the engine's camera, not the object it plays on. The amplitude is in
// pixels and the frequency in cycles per second, both copied into the sampling function.
ff::AnimClip ShakeClip(const char* name, float duration, float amplitudePx, float frequency) {
  ff::AnimClip c;
  c.name = name;
  c.duration = duration;
  c.sample = [=](Object& o, float t) {
    auto* rest = o.get<FeedbackCameraRest>();
    // Without the rest component there is no position to return to, so the clip leaves the camera
    // alone.
    if (!rest) return;
    ff::Camera& cam = o.engine().camera();
    // The position is recorded only if no shake is running. A shake that starts during another
    // would otherwise take a displaced camera for the resting place and leave it there.
    if (t <= 0 && !rest->shaking) {
      rest->rest = cam.position;
      rest->shaking = true;
    }
    // The last sample must reach the full duration: it puts the camera back exactly and clears the
    // flag, so the next shake records a fresh position.
    if (t >= duration) {
      cam.position = rest->rest;
      rest->shaking = false;
      return;
    }
    const float fall = 1 - t / duration;
    // The squared fall-off dies away quickly: CAM_1 starts at 15 pixels and is down to 3.75
    // halfway through.
    const float a = amplitudePx / cam.pixelsPerUnit() * fall * fall;
    const float w = frequency * 6.2831853f * t;
    // The vertical swing is smaller and runs 1.31 times as fast, so the camera wanders instead of
    // tracing one fixed loop.
    cam.position = rest->rest + Vec2{a * std::sin(w), a * 0.7f * std::cos(w * 1.31f)};
  };
  return c;
}

}  // namespace

ff::Animator& AddCameraShake(ff::Object& rig) {
  // Goes on the same object as the animator, where the clips look for it.
  rig.add<FeedbackCameraRest>();
  auto& anim = rig.add<ff::Animator>();
  anim.clips = {ShakeClip("CAM_0", 0.2f, 7, 22), ShakeClip("CAM_1", 0.38f, 15, 18), ShakeClip("CAM_2", 0.65f, 10, 14)};
  // Each trigger has the name of the clip it starts, so renaming a clip means changing both lists.
  anim.triggers = {{"CAM_0", "CAM_0"}, {"CAM_1", "CAM_1"}, {"CAM_2", "CAM_2"}};
  return anim;
}
