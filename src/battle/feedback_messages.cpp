// Banners and messages: EffectManager (its sounds, gain popups, system messages and the
// special-ability captions) and the banners of Manager_Effect.EF_UI.
#include <functional>
#include <string>

#include "battle/feedback_looks.hpp"
#include "flow/display_components.hpp"
#include "flow/sound_bank.hpp"
#include "rules/data_base_script.hpp"
#include "rules/formatting.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"
#include "tables/language_labels.hpp"

using namespace feedback;
using ff::Color;
using ff::Object;
using ff::Vec2;

namespace {

std::string GainText(double amount) {
  std::string text(1, '+');
  // The data script's number format is preferred. Without the script the amount is formatted with
  // the device's own group separator.
  text += DataBaseScript::instance ? DataBaseScript::instance->Get_String_Number_Gold(amount)
                                   : rules::FormatAmount(amount, ff::Engine::current().device().groupSeparator);
  return text;
}

}  // namespace

// ---- EffectManager ----------------------------------------------------------------------------

void EffectManager::awake() { Register(instance, this); }
void EffectManager::onDestroy() { Unregister(instance, this); }

void EffectManager::AudioPlay(int n) {
  // Each of the four play calls has its own list, so the same number can mean a different sound in
  // each. A number its list lacks plays nothing.
  if (const std::string* c = ClipAt(AudioSound_, n)) Audio_This.PlayOneShot(*c);
}
void EffectManager::AudioPlay_Click(int n) {
  if (const std::string* c = ClipAt(AudioSound_Click, n)) Audio_This.PlayOneShot(*c);
}
void EffectManager::AudioPlay_Success(int n) {
  if (const std::string* c = ClipAt(AudioSound_Success, n)) Audio_This.PlayOneShot(*c);
}
void EffectManager::AudioPlay_Error(int n) {
  if (const std::string* c = ClipAt(AudioSound_Error, n)) Audio_This.PlayOneShot(*c);
}

void EffectManager::ShowGainPopup(const ff::Template* tmpl, double amount) {
  // One gain popup is up at a time. The old one goes before the template is checked, so a number
  // without a template still clears the popup on screen.
  if (ff::Object* old = OB_MSG.get()) old->destroy();
  OB_MSG = {};
  if (!tmpl) return;
  ff::Object& o = engine().instantiate(*tmpl, PopupAt, UiRoot);
  if (!UiRoot) o.layer = ff::Layer::UI;
  OB_MSG = &o;
  // The template builds its label empty, so the amount can be sent once the popup exists.
  o.send("SetLabelMessage", GainText(amount), true);
}

void EffectManager::POPUP_SYSMSG(int currency, double amount) {
  ShowGainPopup(TemplateAt(SYSOB_GETITEM, currency), amount);
}
void EffectManager::Popup_Msg_GetGold(double amount) { POPUP_SYSMSG(fx::gain::Gold, amount); }
void EffectManager::Popup_Msg_GetGem(double amount) { POPUP_SYSMSG(fx::gain::Gems, amount); }
void EffectManager::POPUP_SYSMSG_ARMOR_MATERIAL(int material, double amount) {
  // The material number is a hero's number, because BuildMessages adds one popup per hero in that
  // order.
  ShowGainPopup(TemplateAt(SYSOB_GET_ARMOR_MATERIAL, material), amount);
}

void EffectManager::SystemMessage(const std::string& text, int colour) {
  const ff::Template* t = TemplateAt(SystemMessageOb, colour);
  // An unknown colour falls back to the neutral band, so the text still appears; if that entry is
  // missing too, nothing is shown.
  if (!t) t = TemplateAt(SystemMessageOb, fx::message::Neutral);
  if (!t) return;
  // Messages have the header's band to themselves, where no button lies: two rows of it. A new
  // message takes a free row; with both taken it replaces the older, so none hides another.
  ff::Object* rows[2] = {nullptr, nullptr};
  ff::Object* oldest = nullptr;
  if (UiRoot)
    for (ff::Object* c : UiRoot->children()) {
      // Messages are recognised by the name given to them when they are spawned below, so the two
      // strings must match. Destroyed ones may still be among the children and must not hold a
      // row.
      if (c->destroyed() || c->name != "SystemMessage") continue;
      // The first live message met counts as the oldest, which relies on the children being listed
      // in the order they were added.
      if (!oldest) oldest = c;
      // The dividing line lies half a row beyond MessageAt: offset 0 falls in row 0, offset
      // kMessageRow in row 1. This works because MessageBand gives its messages no drift.
      rows[c->position.y > MessageAt.y + kMessageRow / 2 ? 1 : 0] = c;
    }
  // Row 0 is preferred. With both rows free or just row 1 taken the message goes to row 0; with
  // just row 0 taken it goes to row 1. The case of both taken is settled below.
  int row = rows[0] ? (rows[1] ? 0 : 1) : 0;
  if (rows[0] && rows[1]) {
    // Both rows are taken, so `oldest` can't be null here. The new message inherits the row of the
    // one it removes.
    row = oldest == rows[1] ? 1 : 0;
    oldest->destroy();
  }
  ff::Object& o =
      engine().instantiate(*t, MessageAt + ff::Vec2{0, kMessageRow * static_cast<float>(row)}, UiRoot, "SystemMessage");
  if (!UiRoot) o.layer = ff::Layer::UI;
  o.send("SetLabelMessage", text, true);
}

std::span<const ff::OpEntry> EffectManager::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&EffectManager::AudioPlay>("AudioPlay"),
      ff::op<&EffectManager::AudioPlay_Click>("AudioPlay_Click"),
      ff::op<&EffectManager::AudioPlay_Success>("AudioPlay_Success"),
      ff::op<&EffectManager::AudioPlay_Error>("AudioPlay_Error"),
  };
  return table;
}

// ---- Templates: banners, popups, messages, captions -------------------------------------------

namespace {

int LanguageFont() {
  const int index = CurrentLanguageIndex();
  // A language index outside the known range uses font 0 rather than asking FontManager for a font
  // it may not have.
  return index >= 0 && index < RefLanguage::kLanguages ? FontManager::Font(index) : 0;
}

std::string Text(int n, const char* fallback) {
  // The count test comes first, so GetLanguageData is asked just for entries that exist. A missing
  // table, a missing entry and an empty text all end in the fallback.
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return fallback;
}

// A caption in a box widthPx wide of that many lines.
ff::Label& Caption(Object& o, std::string text, float sizePx, Color colour, int depth, float widthPx, int lines = 1) {
  // Size and box width are given in reference pixels and scaled by the object's layer, so the
  // object must be on its final layer before the caption is added.
  auto& l = o.add<ff::Label>(std::move(text), sizePx * U(o));
  l.box(widthPx * U(o), lines);
  l.color = colour;
  l.depth = depth;
  l.font = LanguageFont();
  return l;
}

// A ribbon stamped onto the screen with its caption, held, then lifted away.
ff::Template Banner(const char* picture, std::function<std::string(const Object&)> caption, Color captionColour,
                    float life) {
  return [=](Object& o) {
    Picture(o, picture, {600, 140}, kDepthUi + 10);
    Object& cap = Child(o, "Caption", {0, 2});
    // The caption function runs at each spawn, not when the catalogue is built, so the text
    // follows the language and wave of that moment.
    auto& l = Caption(cap, caption(o), 46, captionColour, kDepthUi + 12, 540);
    l.shadow = true;
    auto& m = Motion(o, life);
    // The ribbon starts at 1.7 times its size, drops to 0.94 in 0.14 s and then settles, which
    // gives the look of a stamp coming down.
    m.popFrom = 1.7f;
    m.popPeak = 0.94f;
    m.popIn = 0.14f;
    m.settle = 0.08f;
    m.fadeIn = 0.1f;
    // Turns a fixed fade of 0.35 s into a share of the life: 0.825 for 2.0 s, 0.9 for 3.5 s. The
    // life must be longer than 0.35 s for the share to be above zero.
    m.fadeAt = (life - 0.35f) / life;
    m.velocity = {0, 0};
  };
}

std::string StageStartCaption(const Object& o) {
  const int wave = FeedbackState::Of(o.engine()).Wave();
  // A wave of 0 or less, before the battle has counted one, is shown as 1. Wave 12 with the
  // fallback text gives "12F".
  return std::to_string(wave > 0 ? wave : 1) + Text(249, "F");
}

// "+amount" beside the currency's picture, rising out of the counter area.
ff::Template GainPopup(const char* icon, Color iconTint, Color textColour) {
  return [=](Object& o) {
    Picture(o, "Panel_Dark", {300, 70}, kDepthUi + 20);
    Picture(o, icon, {46, 46}, kDepthUi + 22, {-105, 0}).tint = iconTint;
    Object& text = Child(o, "Text", {18, 0});
    auto& l = Caption(text, "", 34, textColour, kDepthUi + 23, 210);
    auto& c = text.add<Label_Message>();
    // Label_Message keeps a pointer to the label beside it and fills it when SetLabelMessage
    // arrives; until then the label is empty.
    c.Label_This = &l;
    auto& m = Motion(o, 1.5f);
    m.popFrom = 0.6f;
    m.popPeak = 1.12f;
    m.popIn = 0.1f;
    m.settle = 0.08f;
    m.fadeAt = 0.65f;
    // Forty reference pixels a second, converted to the layer's units and turned upwards by Up.
    m.velocity = {0, 40 * U(o) * Up(o)};
  };
}

// A line of text on a dark band; the colour says what kind of message it is.
ff::Template MessageBand(Color colour) {
  return [=](Object& o) {
    Picture(o, "Panel_Dark", {700, 48}, kDepthUi + 30);
    Object& text = Child(o, "Text");
    // Two lines of 21 pixels make 42, which fits the 48-pixel band, so a long message can wrap.
    auto& l = Caption(text, "", 21, colour, kDepthUi + 31, 680, 2);
    auto& c = text.add<Label_Message>();
    c.Label_This = &l;
    // It pops and fades where it stands: drifting would take it out of its band.
    auto& m = Motion(o, 1.9f);
    m.popFrom = 0.85f;
    m.popPeak = 1.04f;
    m.popIn = 0.08f;
    m.settle = 0.06f;
    m.fadeIn = 0.08f;
    m.fadeAt = 0.75f;
  };
}

// A special ability's name over its hero, in the style of the kind of ability.
ff::Template PassiveCaption(Color colour) {
  return [=](Object& o) {
    Object& text = Child(o, "Text", {0, 70});
    // Depth 80 keeps the caption in front of the floating numbers, which start at 70.
    auto& l = Caption(text, "", 28, colour, kDepthNumber + 10, 300);
    auto& c = o.add<FeedbackCaption>();
    c.Label_This = &l;
    auto& m = Motion(o, 1.3f);
    m.popFrom = 0.5f;
    m.popPeak = 1.15f;
    m.popIn = 0.1f;
    m.settle = 0.08f;
    m.fadeAt = 0.6f;
    m.velocity = {0, 60 * U(o) * Up(o)};
    // Drag slows the rise from its starting 60 pixels a second, so the caption doesn't travel far
    // from its hero.
    m.drag = 1.5f;
  };
}

}  // namespace

// ---- The catalogues ---------------------------------------------------------------------------

std::vector<ff::Template> feedback::BannerTemplates() {
  namespace b = fx::banner;
  std::vector<ff::Template> list;
  // Entries are stored by banner id, the same number Make_EF_UI receives. The captions are passed
  // as functions, so nothing is looked up while the list is built.
  Put(list, b::StageCleared,
      Banner(
          "Banner_StageClear", [](const Object&) { return Text(36, "Clear!"); }, Color::rgb(0xfff6c8), 2.0f));
  Put(list, b::Defeat,
      Banner(
          "Banner_Defeat", [](const Object&) { return Text(251, "Failed"); }, Color::rgb(0xe8def5), 3.5f));
  Put(list, b::StageStart, Banner("Banner_StageStart", StageStartCaption, Color::rgb(0xffffff), 1.8f));
  Put(list, b::BossWave,
      Banner(
          "Banner_Boss", [](const Object&) { return Text(373, "Boss") + "!"; }, Color::rgb(0xffe0a0), 2.0f));
  return list;
}

EffectManager& feedback::BuildMessages(ff::Engine& e, ff::Object& holder, ff::Object& uiRoot) {
  namespace mk = fx::message;
  namespace ps = fx::passive;
  auto& msg = e.create("EffectManager", &holder).add<EffectManager>();
  msg.UiRoot = &uiRoot;
  msg.object().add<EFFECT_GAME>().thisaudio = &msg.Audio_This;
  // Runs over all numbers below Count, including those without a name in fx::sound. Skipping them
  // would shift later sounds: LevelUp has to sit at index 4.
  for (int n = 0; n < fx::sound::Count; ++n) msg.AudioSound_.emplace_back(EffectSoundClip(n));
  msg.AudioSound_Click.emplace_back(ClickSoundClip(0));
  msg.AudioSound_Success.emplace_back(SuccessSoundClip(0));
  for (int n = 0; n < fx::error_sound::Count; ++n) msg.AudioSound_Error.emplace_back(ErrorSoundClip(n));
  // SystemMessage falls back to this entry for unknown colours, so it must stay filled.
  Put(msg.SystemMessageOb, mk::Neutral, MessageBand(Color::rgb(0xffffff)));
  Put(msg.SystemMessageOb, mk::Refusal, MessageBand(Color::rgb(0xff7b6b)));
  Put(msg.SystemMessageOb, mk::Gain, MessageBand(Color::rgb(0x99ff00)));
  Put(msg.SystemMessageOb, mk::Notice, MessageBand(Color::rgb(0xffd54a)));
  Put(msg.System_Text_Passive, ps::Yellow, PassiveCaption(Color::rgb(0xffe066)));
  Put(msg.System_Text_Passive, ps::Blue, PassiveCaption(Color::rgb(0x8fd8ff)));
  Put(msg.System_Text_Passive, ps::Green, PassiveCaption(Color::rgb(0x99ff00)));
  Put(msg.System_Text_Passive, ps::Orange, PassiveCaption(Color::rgb(0xff9933)));
  Put(msg.SYSOB_GETITEM, fx::gain::Gold, GainPopup("Coin_100", Color::rgb(0xffffff), Color::rgb(0xffd84a)));
  Put(msg.SYSOB_GETITEM, fx::gain::Gems, GainPopup("Gem", Color::rgb(0xffffff), Color::rgb(0x7fdcff)));
  for (int h = 0; h < tables::kHeroes; ++h)
    msg.SYSOB_GET_ARMOR_MATERIAL.push_back(GainPopup("Icon_Blackgem", kHeroColour[h], Color::rgb(0xffffff)));
  return msg;
}
