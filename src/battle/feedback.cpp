#include "battle/feedback.hpp"
#include "battle/feedback_motion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "rules/data_base_script.hpp"
#include "rules/formatting.hpp"
#include "tables/data_table_manager.hpp"

namespace {

bool EffectsOff() { return ff::Engine::current().prefs().getInt("effectoff") != 0; }

// The clip at n of a list, or nothing for a number the list does not hold.
const std::string* ClipAt(const std::vector<std::string>& list, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= list.size() || list[static_cast<std::size_t>(n)].empty()) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

const ff::Template* TemplateAt(const std::vector<ff::Template>& list, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= list.size() || !list[static_cast<std::size_t>(n)]) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

template <class T> void Register(T*& slot, T* self) { slot = self; }
template <class T> void Unregister(T*& slot, T* self) {
  if (slot == self) slot = nullptr;
}

// The local position under `parent` of a point of its layer.
ff::Vec2 LocalFor(const ff::Object* parent, ff::Vec2 world) {
  if (!parent) return world;
  const ff::Vec2 base = parent->worldPosition();
  const ff::Vec2 s = parent->worldScale();
  return {s.x != 0 ? (world.x - base.x) / s.x : 0, s.y != 0 ? (world.y - base.y) / s.y : 0};
}

std::string GainText(double amount) {
  std::string text(1, '+');
  text += DataBaseScript::instance ? DataBaseScript::instance->Get_String_Number_Gold(amount)
                                   : rules::FormatAmount(amount, ff::Engine::current().device().groupSeparator);
  return text;
}

}  // namespace

void FeedbackAudio::PlayOneShot(std::string_view clip) const {
  if (mute || clip.empty() || EffectsOff()) return;
  ff::Engine::current().audio().playEffect(clip);
}

// ---- Manager_Effect ---------------------------------------------------------------------------

void Manager_Effect::awake() { Register(instance, this); }
void Manager_Effect::onDestroy() { Unregister(instance, this); }

ff::Object* Manager_Effect::Spawn(const ff::Template& tmpl, ff::Vec2 worldPosition) {
  if (!tmpl) return nullptr;
  return &engine().instantiate(tmpl, LocalFor(FieldRoot, worldPosition), FieldRoot);
}

ff::Object* Manager_Effect::SpawnAt(const ff::Template& tmpl, const ff::Object& at) {
  if (!tmpl) return nullptr;
  if (at.layer == ff::Layer::UI) {
    ff::Object& o = engine().instantiate(tmpl, LocalFor(UiRoot, at.worldPosition()), UiRoot);
    if (!UiRoot) o.layer = ff::Layer::UI;
    return &o;
  }
  return Spawn(tmpl, at.worldPosition());
}

void Manager_Effect::Make_FX_Hit(int kind, float x, float y, float /*z*/) {
  ff::Object* o = Spawn(kind != 0 ? FX_HIT_Normal : FX_HIT_Magic, {x, y});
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
  if (o) o->send("SetTextData", value, true);
  return o;
}

ff::Object* Manager_Effect::Make_EF_UI(int n) {
  const ff::Template* t = TemplateAt(EF_UI, n);
  if (!t) return nullptr;
  ff::Object& o = engine().instantiate(*t, BannerAt, UiRoot);
  if (!UiRoot) o.layer = ff::Layer::UI;
  return &o;
}

std::span<const ff::OpEntry> Manager_Effect::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Manager_Effect::PlaySfx>("PlaySfx")};
  return table;
}

void Manager_Effect2::awake() { Register(instance, this); }
void Manager_Effect2::onDestroy() { Unregister(instance, this); }
void Manager_Effect2::PlaySfx(int clip) {
  if (const std::string* c = ClipAt(SFX_EF, clip)) Audio_This.PlayOneShot(*c);
}
std::span<const ff::OpEntry> Manager_Effect2::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Manager_Effect2::PlaySfx>("PlaySfx")};
  return table;
}

// ---- InGame_ObjectManager -------------------------------------------------------------------

void InGame_ObjectManager::awake() { Register(instance, this); }
void InGame_ObjectManager::onDestroy() { Unregister(instance, this); }

const std::vector<std::string>& InGame_ObjectManager::HeroAni(int hero) const {
  switch (hero) {
    case 1: return Hero_Ani_2;
    case 2: return Hero_Ani_3;
    case 3: return Hero_Ani_4;
    case 4: return Hero_Ani_5;
    default: return Hero_Ani_1;
  }
}

// ---- EffectManager --------------------------------------------------------------------------

void EffectManager::awake() { Register(instance, this); }
void EffectManager::onDestroy() { Unregister(instance, this); }

void EffectManager::AudioPlay(int n) {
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
  if (ff::Object* old = OB_MSG.get()) old->destroy();
  OB_MSG = {};
  if (!tmpl) return;
  ff::Object& o = engine().instantiate(*tmpl, PopupAt, UiRoot);
  if (!UiRoot) o.layer = ff::Layer::UI;
  OB_MSG = &o;
  o.send("SetLabelMessage", GainText(amount), true);
}

void EffectManager::POPUP_SYSMSG(int currency, double amount) { ShowGainPopup(TemplateAt(SYSOB_GETITEM, currency), amount); }
void EffectManager::Popup_Msg_GetGold(double amount) { POPUP_SYSMSG(0, amount); }
void EffectManager::Popup_Msg_GetGem(double amount) { POPUP_SYSMSG(1, amount); }
void EffectManager::POPUP_SYSMSG_ARMOR_MATERIAL(int material, double amount) {
  ShowGainPopup(TemplateAt(SYSOB_GET_ARMOR_MATERIAL, material), amount);
}

void EffectManager::SystemMessage(const std::string& text, int colour) {
  const ff::Template* t = TemplateAt(SystemMessageOb, colour);
  if (!t) t = TemplateAt(SystemMessageOb, 0);
  if (!t) return;
  // Messages stack upwards while earlier ones are still showing, so none hides another.
  int showing = 0;
  if (UiRoot)
    for (const ff::Object* c : UiRoot->children())
      if (!c->destroyed() && c->name == "SystemMessage") ++showing;
  ff::Object& o = engine().instantiate(*t, MessageAt + ff::Vec2{0, 68.0f * static_cast<float>(showing % 5)},
                                       UiRoot, "SystemMessage");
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

// ---- Numbers --------------------------------------------------------------------------------

DigitLayout LayoutDigits(int value) {
  DigitLayout out;
  out.digit.fill(-1);
  // The digits of the number as written, a minus sign counting as a character but not drawn.
  const bool negative = value < 0;
  const unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int n = negative ? 1 : 0;
  for (unsigned m = magnitude;; m /= 10) {
    ++n;
    if (m < 10) break;
  }
  auto digitAt = [&](int place) {
    unsigned m = magnitude;
    for (int i = 0; i < place; ++i) m /= 10;
    return static_cast<int>(m % 10);
  };
  if (n < 7) {
    for (int k = 0; k < n && k < 6; ++k) out.digit[static_cast<std::size_t>(k)] = digitAt(k);
    // A minus sign takes a renderer's place but shows nothing.
    if (negative) out.digit[static_cast<std::size_t>(n - 1)] = -1;
  } else if (n < 10) {
    for (int k = 0; k < 6; ++k) out.digit[static_cast<std::size_t>(k)] = digitAt(k + 3);
    out.thousands = true;
  } else {
    out.digit.fill(9);
  }
  return out;
}

namespace {
int DecimalLength(int value) {
  const bool negative = value < 0;
  unsigned m = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int n = negative ? 1 : 0;
  for (;; m /= 10) {
    ++n;
    if (m < 10) break;
  }
  return n;
}
}  // namespace

void Img_Text::SetTextData(int value) {
  const DigitLayout d = LayoutDigits(value);
  if (OB_K) OB_K->setActive(false);
  for (ff::Sprite* r : NumberRender)
    if (r) r->object().setActive(false);
  for (std::size_t k = 0; k < 6; ++k) {
    ff::Sprite* r = NumberRender[k];
    if (!r || d.digit[k] < 0) continue;
    r->picture = Sprite_[static_cast<std::size_t>(d.digit[k])];
    r->object().setActive(true);
  }
  if (d.thousands) {
    if (OB_K) OB_K->setActive(true);
    if (OB_K_DEACTIVE) OB_K_DEACTIVE->setActive(false);
  }
  if (Row && RowStep != 0) {
    int highest = 0;
    for (int k = 0; k < 6; ++k)
      if (d.digit[static_cast<std::size_t>(k)] >= 0) highest = k;
    const float left = -static_cast<float>(highest) * RowStep;
    const float right = d.thousands ? RowStep : 0.0f;
    Row->position.x = -(left + right) * 0.5f;
  }
}

std::span<const ff::OpEntry> Img_Text::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Img_Text::SetTextData>("SetTextData")};
  return table;
}

void Img_Text_Cri::SetTextData(int value) {
  if (CRI_TEXT_POS) {
    const int n = DecimalLength(value);
    CRI_TEXT_POS->position = ff::Vec2{0.225f - 0.037f * static_cast<float>(n - 1), 0.108f} * CaptionUnit;
  }
  Img_Text::SetTextData(value);
}

std::span<const ff::OpEntry> Img_Text_Cri::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Img_Text_Cri::SetTextData>("SetTextData")};
  return table;
}

void DamageText_Script::SetDamageText(int value) {
  if (Label_DamageTextLabel) Label_DamageTextLabel->setText(std::to_string(value));
}

std::span<const ff::OpEntry> DamageText_Script::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&DamageText_Script::SetDamageText>("SetDamageText"),
                                          ff::op<&DamageText_Script::SetDamageText>("SetTextData")};
  return table;
}

// ---- Music ----------------------------------------------------------------------------------

void InGameBgm::awake() { Register(instance, this); }
void InGameBgm::onDestroy() { Unregister(instance, this); }

void InGameBgm::start() {
  instance = this;
  Bgm_Clip_Num = 0;
  SetBgm();
}

const std::string& InGameBgm::Track(int t, bool boss) const {
  static const std::string none;
  const auto& list = boss ? GAME_BGM_BOSS : GAME_BGM;
  if (t < 0 || static_cast<std::size_t>(t) >= list.size()) return none;
  return list[static_cast<std::size_t>(t)];
}

void InGameBgm::SetBgm() { SetBgmForWave(FeedbackBattle::Wave()); }

void InGameBgm::SetBgmForWave(int w) {
  ff::AudioPlayer& audio = engine().audio();
  if (engine().prefs().getInt("bgmoff") != 0) {
    audio.setMusicMuted(true);
    return;
  }
  const bool boss = w % 10 == 0;
  const int t = ((w - 1) / 10) % 10;
  bool_boss = boss;
  // A normal wave of the same ten keeps its track running, but only while that track is what
  // plays: at the start nothing plays yet, and after a boss wave of the same ten (a retreat)
  // the boss track would otherwise go on over the normal waves.
  const std::string& track = Track(t, boss);
  if (t == Bgm_Clip_Num && !boss && !track.empty() && audio.currentMusic() == track && !audio.musicMuted()) return;
  audio.setMusicMuted(false);
  if (!track.empty()) audio.playMusic(track);
  Bgm_Clip_Num = t;
}

void InGameBgm::OFFBGM() { engine().audio().setMusicMuted(true); }

void InGameBgm::ONBGM() {
  ff::AudioPlayer& audio = engine().audio();
  audio.setMusicMuted(false);
  const std::string& track = Track(Bgm_Clip_Num, bool_boss);
  if (!track.empty()) audio.playMusic(track);
}

std::span<const ff::OpEntry> InGameBgm::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&InGameBgm::SetBgm>("SetBgm"), ff::op<&InGameBgm::OFFBGM>("OFFBGM"),
                                          ff::op<&InGameBgm::ONBGM>("ONBGM")};
  return table;
}

// ---- Ground ---------------------------------------------------------------------------------

void ItemManager::awake() { Register(instance, this); }
void ItemManager::onDestroy() { Unregister(instance, this); }

namespace {
const std::string* PictureAt(const std::vector<std::string>& list, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(p)];
}
}  // namespace

const std::vector<std::string>& GroundTile::Tiles() const {
  static const std::vector<std::string> none;
  if (!SpriteTile.empty()) return SpriteTile;
  return ItemManager::instance ? ItemManager::instance->SpriteTile : none;
}

void GroundTile::SetMap(int picture) {
  if (!SpriteThis) return;
  if (const std::string* p = PictureAt(Tiles(), picture)) SpriteThis->picture = *p;
}

void GroundTile::SetTile() {
  if (bool_bossmode) {
    SetMap(FeedbackBattle::BossBackground ? *FeedbackBattle::BossBackground : 0);
    return;
  }
  int picture = 0;
  const int wave = FeedbackBattle::Wave();
  if (wave > 0 && DataTableManager::instance && DataBaseScript::instance) {
    const auto& rows = DataTableManager::instance->refLevel;
    const auto row = rows.find(DataBaseScript::instance->WaveToStage(wave));
    if (row != rows.end()) picture = row->second.MAP_GR_IMG;
  }
  if (!PictureAt(Tiles(), picture)) picture = 0;
  SetMap(picture);
}

void GroundTile::start() {
  if (FirstRun) {
    FirstRun = false;
    SetTile();
  }
}

void GroundTile::onEnable() {
  if (!FirstRun) SetTile();
}

std::span<const ff::OpEntry> GroundTile::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&GroundTile::SetMap>("SetMap"), ff::op<&GroundTile::SetTile>("SetTile")};
  return table;
}

void GroundTile_Manager::SetMap(int picture) {
  for (GroundTile* t : Sprite_Tiles)
    if (t) t->SetMap(picture);
  if (Sprite_Back && ItemManager::instance)
    if (const std::string* p = PictureAt(ItemManager::instance->SpriteBack, picture)) Sprite_Back->picture = *p;
}

std::span<const ff::OpEntry> GroundTile_Manager::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&GroundTile_Manager::SetMap>("SetMap")};
  return table;
}

// ---- Self-running effect components ---------------------------------------------------------

namespace {
// Effects grow in steps of 1/16, so each picture is drawn at a handful of sizes that stay cached
// instead of a new size every frame.
float Step(float s) { return std::round(s * 16.0f) / 16.0f; }
}  // namespace

void Slash::start() {
  object().scale = {Step(Vec3_Scale.x), Step(Vec3_Scale.y)};
}

void Slash::update(float dt) {
  Vec3_Scale.x += speed.x * dt;
  Vec3_Scale.y = std::max(0.0f, Vec3_Scale.y + speed.y * dt);
  Vec3_Scale.z = 1;
  object().scale = {Step(Vec3_Scale.x), Step(Vec3_Scale.y)};
}

void ParticleSetting::start() {
  object().position = object().position + ff::Vec2{PositionOffset.x, PositionOffset.y};
  if (RandomRotation) {
    ff::Random& rnd = engine().random();
    // Only the turn in the picture's plane shows; the other two axes are drawn for the same sequence.
    rnd.range(0, 360);
    rnd.range(0, 360);
    object().rotation = static_cast<float>(rnd.range(0, 360));
  }
}

void ParticleSetting::update(float dt) {
  age_ += dt;
  if (age_ >= LifeTime) object().destroy();
}

void Des_Time::update(float dt) {
  age_ += dt;
  if (age_ >= DESTIME) object().destroy();
}

void Des_This_Btn::Des_this_button() { object().destroy(); }

std::span<const ff::OpEntry> Des_This_Btn::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Des_This_Btn::Des_this_button>("Des_this_button")};
  return table;
}

void CameraLookAt::update(float dt) {
  t_ += dt;
  object().position = {radius * std::cos(vel * t_), radius * std::sin(vel * t_)};
}

void EFFECT_GAME::awake() {
  if (thisaudio && EffectsOff()) thisaudio->mute = true;
}

void BGM_GAME::awake() {
  if (engine().prefs().getInt("effectoff") != 0) engine().audio().setMusicMuted(true);
}

// ---- Effect motion --------------------------------------------------------------------------

void FeedbackMotion::awake() {
  baseScale_ = object().scale;
  baseAlpha_ = object().alpha;
  apply();
}

void FeedbackMotion::update(float dt) {
  if (done_) return;
  age_ += dt;
  object().position = object().position + velocity * dt;
  if (drag > 0) velocity = velocity * std::max(0.0f, 1.0f - drag * dt);
  object().rotation += spin * dt;
  if (age_ >= life) {
    if (destroyAtEnd) {
      object().destroy();
      done_ = true;
      return;
    }
    age_ = life;
    done_ = true;
  }
  apply();
}

void FeedbackMotion::apply() {
  ff::Object& o = object();
  const float t = age_;
  if (scales) {
    float k;
    if (popIn > 0 && t < popIn) {
      const float f = t / popIn;
      k = popFrom + (popPeak - popFrom) * (1 - (1 - f) * (1 - f));
    } else if (settle > 0 && t < popIn + settle) {
      k = popPeak + (1 - popPeak) * ((t - popIn) / settle);
    } else {
      const float rest = settle > 0 ? 1.0f : (popIn > 0 ? popPeak : popFrom);
      k = rest + growPerSecond * std::max(0.0f, t - popIn - settle);
    }
    o.scale = {baseScale_.x * Step(k), baseScale_.y * Step(k)};
  }
  float a = 1;
  if (fadeIn > 0 && t < fadeIn) a = t / fadeIn;
  const float fadeStart = life * fadeAt;
  if (t > fadeStart && life > fadeStart) a = std::min(a, 1 - (t - fadeStart) / (life - fadeStart));
  o.alpha = baseAlpha_ * std::clamp(a, 0.0f, 1.0f);
  // The slide moves the object by differences, so whoever placed it may move it too.
  ff::Vec2 slide;
  if (slideIn > 0 && t < slideIn) {
    const float f = 1 - t / slideIn;
    slide = slideFrom * (f * f * f);
  }
  o.position = o.position + (slide - slide_);
  slide_ = slide;
}

void FeedbackCaption::SetText(const std::string& text) {
  if (Label_This) Label_This->setText(Prefix.empty() ? text : Prefix + text);
}
