// The effect catalogues: Manager_Effect (slashes, hit sparks, field effects, cast pings, the
// battle's sounds; it also holds the numbers and banners) and Manager_Effect2 (the coin sound).
#include "battle/feedback_looks.hpp"
#include "flow/sound_bank.hpp"

using namespace feedback;
using ff::Color;
using ff::Object;
using ff::Vec2;

// ---- Manager_Effect ---------------------------------------------------------------------------

void Manager_Effect::awake() { Register(instance, this); }
// Unregister clears the slot if it still holds this manager, so destroying an old one after its
// successor has registered leaves the successor in place.
void Manager_Effect::onDestroy() { Unregister(instance, this); }

// The point is in world coordinates and is converted to FieldRoot's local ones before the spawn.
// An empty template gives null, so callers test the result before touching it.
ff::Object* Manager_Effect::Spawn(const ff::Template& tmpl, ff::Vec2 worldPosition) {
  if (!tmpl) return nullptr;
  return &engine().instantiate(tmpl, LocalFor(FieldRoot, worldPosition), FieldRoot);
}

// The effect follows the layer of the object it belongs to: interface objects get it under UiRoot,
// the rest go through Spawn into the field.
ff::Object* Manager_Effect::SpawnAt(const ff::Template& tmpl, const ff::Object& at) {
  if (!tmpl) return nullptr;
  if (at.layer == ff::Layer::UI) {
    ff::Object& o = engine().instantiate(tmpl, LocalFor(UiRoot, at.worldPosition()), UiRoot);
    // Without a root there is no interface parent, so the layer is set by hand on the new object.
    if (!UiRoot) o.layer = ff::Layer::UI;
    return &o;
  }
  return Spawn(tmpl, at.worldPosition());
}

void Manager_Effect::Make_FX_Hit(int kind, float x, float y, float /*z*/) {
  ff::Object* o = Spawn(kind != 0 ? FX_HIT_Normal : FX_HIT_Magic, {x, y});
  // Added rather than assigned: HitSpark has already given the spark a random turn, and
  // HitRotation shifts that turn instead of replacing it.
  if (o) o->rotation += HitRotation;
}

void Manager_Effect::PlaySfx(int clip) {
  if (const std::string* c = ClipAt(SFX_EF, clip)) Audio_This.PlayOneShot(*c);
}

ff::Object* Manager_Effect::Make_EF_ETC(int n, ff::Vec2 worldPosition) {
  const ff::Template* t = TemplateAt(EF_ETC, n);
  return t ? Spawn(*t, worldPosition) : nullptr;
}

ff::Object* Manager_Effect::Make_EF_TEXT(int style, ff::Vec2 worldPosition, int value) {
  // The callers check the switch too; checking here keeps a forgotten check from showing numbers.
  if (engine().prefs().getInt("Q_TEXTIMG") != 0) return nullptr;
  const ff::Template* t = TemplateAt(EF_TEXT, style);
  if (!t) return nullptr;
  ff::Object* o = Spawn(*t, worldPosition);
  // The number travels as a named message, so this manager needs no knowledge of the component
  // that draws it.
  if (o) o->send("SetTextData", value, true);
  return o;
}

ff::Object* Manager_Effect::Make_EF_UI(int n) {
  const ff::Template* t = TemplateAt(EF_UI, n);
  if (!t) return nullptr;
  // Banners take no position from the caller; they stand at BannerAt under the interface root.
  ff::Object& o = engine().instantiate(*t, BannerAt, UiRoot);
  if (!UiRoot) o.layer = ff::Layer::UI;
  return &o;
}

std::span<const ff::OpEntry> Manager_Effect::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Manager_Effect::PlaySfx>("PlaySfx")};
  return table;
}

// ---- Manager_Effect2 --------------------------------------------------------------------------

void Manager_Effect2::awake() { Register(instance, this); }
void Manager_Effect2::onDestroy() { Unregister(instance, this); }
void Manager_Effect2::PlaySfx(int clip) {
  if (const std::string* c = ClipAt(SFX_EF, clip)) Audio_This.PlayOneShot(*c);
}
std::span<const ff::OpEntry> Manager_Effect2::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Manager_Effect2::PlaySfx>("PlaySfx")};
  return table;
}

// ---- Field effects ----------------------------------------------------------------------------

namespace {

// A picture whose bottom centre stands on the object's point.
ff::Sprite& FeetPicture(Object& o, const char* name, Vec2 px, int depth) {
  // The offset is half the picture's height, which lifts its centre above the point. A picture 180
  // pixels high moves up 90, so its lower edge lies on the point.
  return Picture(o, name, px, depth, {0, px.y * 0.5f});
}

ff::Template HitSpark(const char* picture, float sizePx, float life) {
  // Captured by value, because the template runs long after this call has returned. For the
  // picture that copies just the pointer, so the name must outlive the catalogue, as a string
  // literal does.
  return [=](Object& o) {
    Picture(o, picture, {sizePx, sizePx}, kDepthFx + 5);
    o.rotation = Spread(o, -30.0f, 30.0f);
    auto& m = Motion(o, life);
    m.popFrom = 0.45f;
    m.popPeak = 1.2f;
    m.popIn = 0.06f;
    m.settle = 0.08f;
    // fadeAt is a share of the life, not a time: with a life of 0.26 s the fade starts after about
    // 0.09 s.
    m.fadeAt = 0.35f;
  };
}

ff::Template HeroSlash(int hero) {
  static const char* const names[tables::kHeroes] = {"FX_Slash_0", "FX_Slash_1", "FX_Slash_2", "FX_Slash_3",
                                                     "FX_Slash_4"};
  return [hero](Object& o) {
    // The hero number indexes the name list unchecked, so it must lie in 0 to kHeroes - 1, as the
    // loop in BuildEffects ensures.
    Picture(o, names[hero], {150, 150}, kDepthFx);
    o.rotation = Spread(o, -25.0f, 20.0f);
    auto& s = o.add<Slash>();
    s.Vec3_Scale = {0.7f, 0.7f, 1};
    s.speed = {2.2f, 2.2f, 1};
    auto& m = Motion(o, 0.26f);
    // Slash writes the object's scale itself, so Motion must leave it alone or the two would
    // overwrite each other. Over its 0.26 s the stroke grows from 0.7 to about 1.27 (0.7 + 2.2 x
    // 0.26).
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
    // Scaling is left to Slash here too: the stroke grows from 0.8 to about 1.18 in 0.24 s.
    m.scales = false;
    m.fadeAt = 0.4f;
  };
}

ff::Template SkillPing(int hero) {
  return [hero](Object& o) {
    // Depth 38, just under the slashes and sparks, so the ping doesn't cover them.
    auto& s = Picture(o, "FX_SkillCast", {120, 120}, kDepthFx - 2);
    s.tint = kHeroColour[hero];
    auto& m = Motion(o, 0.5f);
    m.popFrom = 0.3f;
    m.popPeak = 1.25f;
    m.popIn = 0.12f;
    m.settle = 0;
    m.growPerSecond = 0.6f;
    m.fadeAt = 0.3f;
  };
}

// A picture that bursts in, lingers and fades: the shape of most field effects.
struct BurstSpec {
  // The catalogue fills this struct by position, so inserting or reordering fields silently
  // changes the entries there. Trailing fields left out keep their defaults: Sparkle stops after
  // popIn and so neither grows, spins nor rises.
  const char* picture;
  Vec2 sizePx;
  bool feet = false;
  float life = 0.8f;
  float popFrom = 0.5f, popPeak = 1.1f, popIn = 0.1f;
  float grow = 0;
  float spin = 0;
  float risePx = 0;  // pixels per second
  float fadeAt = 0.55f;
  int depth = kDepthFx;
};

ff::Template Burst(BurstSpec b) {
  return [b](Object& o) {
    if (b.feet)
      FeetPicture(o, b.picture, b.sizePx, b.depth);
    else
      Picture(o, b.picture, b.sizePx, b.depth);
    auto& m = Motion(o, b.life);
    m.popFrom = b.popFrom;
    m.popPeak = b.popPeak;
    m.popIn = b.popIn;
    m.growPerSecond = b.grow;
    m.spin = b.spin;
    // The rise is given in reference pixels per second. U turns it into the layer's units and Up
    // gives it the sign that points up there, so the same spec works in the field and on the
    // interface.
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
    // The shade keeps its full size from the start and just fades: in over 0.6 s, and out from
    // about 3.8 s (0.85 x 4.5).
    m.scales = false;
    m.fadeIn = 0.6f;
    m.fadeAt = 0.85f;
    Object& dust = Child(o, "Dust");
    Picture(dust, "FX_Death", {300, 300}, kDepthFx + 21);
    // The dust has its own, shorter life of 1.2 s, so it is gone while the shade still covers the
    // field.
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
    m.fadeAt = 0.25f;
  };
}

}  // namespace

// ---- The catalogues ---------------------------------------------------------------------------

Manager_Effect& feedback::BuildEffects(ff::Engine& e, ff::Object& holder, ff::Object& fieldRoot, ff::Object& uiRoot) {
  namespace ef = fx::effect;
  auto& fx = e.create("Manager_Effect", &holder).add<Manager_Effect>();
  // Both roots are kept as plain pointers and are not owned here; they must stay alive as long as
  // effects are spawned.
  fx.FieldRoot = &fieldRoot;
  fx.UiRoot = &uiRoot;
  fx.object().add<EFFECT_GAME>().thisaudio = &fx.Audio_This;
  // The position in the list is the hero's number, so the templates are pushed in hero order. The
  // skill pings below follow the same rule.
  for (int h = 0; h < tables::kHeroes; ++h) fx.FX_Slash_Hero.push_back(HeroSlash(h));
  fx.FX_Slash_Enemey = EnemySlash();
  fx.FX_HIT_Normal = HitSpark("FX_Hit_Normal", 92, 0.26f);
  fx.FX_HIT_Magic = HitSpark("FX_Hit_Magic", 100, 0.32f);
  fx.EF_TEXT = NumberTemplates();
  // Put stores by id, so the order of these calls is free. Read by position, this entry stands on
  // its feet, lives 1.0 s, pops from 0.5 to 1.08 in 0.12 s, neither grows nor spins, and rises 30
  // pixels a second.
  Put(fx.EF_ETC, ef::LevelUp, Burst({"FX_LevelUp", {140, 180}, true, 1.0f, 0.5f, 1.08f, 0.12f, 0, 0, 30, 0.55f}));
  Put(fx.EF_ETC, ef::Rebirth,
      Burst({"FX_Rebirth", {320, 320}, false, 1.6f, 0.2f, 1.2f, 0.3f, 0.1f, 60, 0, 0.6f, kDepthFx + 30}));
  Put(fx.EF_ETC, ef::Sparkle, Burst({"FX_Hit_Magic", {90, 90}, false, 0.4f, 0.4f, 1.2f, 0.08f}));
  Put(fx.EF_ETC, ef::ButtonFlash, ButtonFlash());
  Put(fx.EF_ETC, ef::SkillCast,
      Burst({"FX_SkillCast", {170, 170}, false, 0.75f, 0.3f, 1.15f, 0.15f, 0.2f, 160, 0, 0.45f, kDepthFx - 3}));
  Put(fx.EF_ETC, ef::Defeat, DefeatShade());
  Put(fx.EF_ETC, ef::Revive, Burst({"FX_Revive", {140, 180}, true, 1.2f, 0.4f, 1.1f, 0.15f, 0, 0, 0, 0.6f}));
  Put(fx.EF_ETC, ef::Potion, Burst({"FX_Potion", {120, 140}, true, 1.0f, 0.5f, 1.1f, 0.12f, 0, 0, 25, 0.55f}));
  // Depth -10 puts the heal above the ground tiles at -40 but below the effects at 40, so it lies
  // on the floor.
  Put(fx.EF_ETC, ef::PartyHeal,
      Burst({"FX_PartyHeal", {300, 150}, true, 1.2f, 0.4f, 1.1f, 0.15f, 0.1f, 0, 0, 0.6f, kDepthGround + 30}));
  Put(fx.EF_ETC, ef::ChestOpen,
      Burst({"FX_ChestOpen", {200, 200}, false, 1.0f, 0.3f, 1.25f, 0.14f, 0.15f, 50, 0, 0.5f}));
  Put(fx.EF_ETC, ef::Death, Burst({"FX_Death", {128, 128}, false, 0.7f, 0.5f, 1.25f, 0.12f, 0.4f, 0, 40, 0.35f}));
  fx.EF_UI = BannerTemplates();
  for (int h = 0; h < tables::kHeroes; ++h) fx.EF_SKILL_PING.push_back(SkillPing(h));
  // One entry is added for each id from 0 up, so a sound's place in the list equals its
  // battle_sound number.
  for (int n = 0; n < fx::battle_sound::Count; ++n) fx.SFX_EF.emplace_back(BattleEffectClip(n));
  return fx;
}

Manager_Effect2& feedback::BuildEffects2(ff::Engine& e, ff::Object& holder) {
  auto& fx2 = e.create("Manager_Effect2", &holder).add<Manager_Effect2>();
  fx2.object().add<EFFECT_GAME>().thisaudio = &fx2.Audio_This;
  for (int n = 0; n < fx::pickup_sound::Count; ++n) fx2.SFX_EF.emplace_back(PickupEffectClip(n));
  return fx2;
}
