#include "battle/fx_calls.hpp"

#include <string>

#include "battle/feedback.hpp"
#include "battle/game_script.hpp"
#include "flow/sound_bank.hpp"
#include "platform/widgets.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/font_manager.hpp"
#include "tables/language_labels.hpp"

namespace fx {

namespace {

constexpr float kPx = 1.0f / 128.0f;  // world units per reference pixel of the field

// A spawned look that rises, grows and fades, then removes itself.
class FxLife : public ff::Component {
 public:
  float life = 0.6f;
  ff::Vec2 rise;
  float grow = 0;
  float fadeFrom = 0.5f;  // share of the life after which it fades
  void update(float dt) override {
    t_ += dt;
    object().position = object().position + rise * dt;
    if (grow != 0) object().scale = object().scale + ff::Vec2{grow, grow} * dt;
    const float f = t_ / life;
    if (f > fadeFrom) object().alpha = std::max(0.0f, 1 - (f - fadeFrom) / (1 - fadeFrom));
    if (t_ >= life) object().destroy();
  }

 private:
  float t_ = 0;
};

ff::Object* fieldRoot() {
  auto& e = ff::Engine::current();
  return e.find("Field");
}

bool effectsOff() { return ff::Engine::current().prefs().getInt("effectoff") != 0; }

ff::Object& spawnPicture(const std::string& pic, ff::Vec2 at, ff::Vec2 sizePx, int depth, float life) {
  auto& e = ff::Engine::current();
  auto& o = e.create("FX_" + pic, fieldRoot());
  o.position = at;
  o.add<ff::Sprite>(pic, sizePx * kPx, depth);
  auto& l = o.add<FxLife>();
  l.life = life;
  return o;
}

void play(std::string_view clip) {
  if (clip.empty() || effectsOff()) return;
  ff::Engine::current().audio().playEffect(clip);
}

bool looks_ = true;

}  // namespace

void SetLooks(bool on) { looks_ = on; }
bool Looks() { return looks_; }

Counts& counts() {
  static Counts c;
  return c;
}

void Effect(int n, ff::Vec2 at) {
  if (n >= 0 && n < 11) ++counts().effects[n];
  if (!looks_) return;
  if (auto* m = Manager_Effect::instance) {
    m->Make_EF_ETC(n, at);
    return;
  }
  struct Look {
    const char* pic;
    ff::Vec2 size;
    ff::Vec2 offset;
    float life;
  };
  static const Look looks[11] = {
      {"FX_LevelUp", {140, 180}, {0, 0.55f}, 0.9f}, {"FX_Rebirth", {320, 320}, {0, 0.6f}, 1.2f},
      {nullptr, {}, {}, 0},                          {"FX_SkillCast", {100, 100}, {0, 0}, 0.4f},
      {"FX_SkillCast", {160, 160}, {0, 0.1f}, 0.6f}, {"FX_Death", {260, 260}, {0, 0}, 1.2f},
      {"FX_Revive", {140, 180}, {0, 0.55f}, 1.0f},   {"FX_Potion", {120, 140}, {0, 0.5f}, 0.9f},
      {"FX_PartyHeal", {300, 150}, {0, 0.3f}, 1.0f}, {"FX_ChestOpen", {200, 200}, {0, 0.3f}, 0.8f},
      {"FX_Death", {128, 128}, {0, 0.45f}, 0.7f}};
  if (n < 0 || n >= 11 || !looks[n].pic) return;
  auto& o = spawnPicture(looks[n].pic, at + looks[n].offset, looks[n].size, 900, looks[n].life);
  o.get<FxLife>()->grow = n == 9 || n == 10 ? 0.6f : 0.15f;
}

void Banner(int n) {
  if (n >= 0 && n < 4) ++counts().banners[n];
  if (!looks_) return;
  if (auto* m = Manager_Effect::instance) {
    m->Make_EF_UI(n);
    return;
  }
  static const char* pics[4] = {"Banner_StageClear", "Banner_Defeat", "Banner_StageStart", "Banner_Boss"};
  if (n < 0 || n >= 4) return;
  auto& e = ff::Engine::current();
  auto& o = e.createUI("Banner", e.find("UI Root"));
  o.position = {360, 330};
  o.add<ff::Sprite>(pics[n], ff::Vec2{600, 140}, 800);
  auto& cap = e.createUI("Caption", &o);
  cap.position = {0, -4};
  auto text = [](int row, const char* fallback) -> std::string {
    auto* t = DataTableManager::instance;
    if (t && t->refLanguage.count(row) && !t->GetLanguageData(row).empty()) return t->GetLanguageData(row);
    return fallback;
  };
  std::string caption;
  if (n == 0) caption = text(36, "Clear!");
  if (n == 1) caption = text(251, "Failed");
  if (n == 2 && Game_Script::instance)
    caption = text(938, "Stage") + " " + std::to_string((Game_Script::instance->NowWave - 1) / 10 + 1);
  if (n == 3) caption = text(373, "Boss") + "!";
  auto& l = cap.add<ff::Label>(caption, 40);
  l.depth = 801;
  const int lang = CurrentLanguageIndex();
  l.font = lang >= 0 && lang < RefLanguage::kLanguages ? FontManager::Font(lang) : 0;
  auto& life = o.add<FxLife>();
  life.life = n == 1 ? 4.5f : 2.2f;
  life.fadeFrom = 0.75f;
}

void Number(int style, int value, ff::Vec2 at) {
  if (style >= 0 && style < 7) {
    ++counts().numbers[style];
    counts().lastNumber = value;
  }
  if (!looks_) return;
  if (auto* m = Manager_Effect::instance) {
    m->Make_EF_TEXT(style, at, value);
    return;
  }
  auto& e = ff::Engine::current();
  auto& o = e.create("DamageText", fieldRoot());
  static int jitter = 0;  // a spread that draws nothing from the game's random source
  jitter = (jitter + 1) % 5;
  o.position = at + ff::Vec2{0.075f * static_cast<float>(jitter - 2), 0};
  static const ff::Color colors[7] = {ff::Color::rgb(0xff5a4a), ff::Color::rgb(0xffffff), ff::Color::rgb(0xffffff),
                                      ff::Color::rgb(0x9fd8ff), ff::Color::rgb(0x7dff6a), ff::Color::rgb(0xffb020),
                                      ff::Color::rgb(0xd98bff)};
  const bool crit = style == 5 || style == 6;
  auto& l = o.add<ff::Label>(std::to_string(value), crit ? 0.36f : 0.26f);
  l.color = colors[style >= 0 && style < 7 ? style : 2];
  l.depth = 1000;
  if (style == 4) l.text.insert(0, 1, '+');
  if (crit) {
    auto& burst = o.add<ff::Sprite>("Num_Cri", ff::Vec2{150, 90} * kPx, 999);
    (void)burst;
  }
  auto& life = o.add<FxLife>();
  life.life = crit ? 1.1f : 0.8f;
  life.rise = {0, 1.1f};
}

void Slash(int hero, bool monster, ff::Vec2 at) {
  if (!looks_) return;
  if (auto* m = Manager_Effect::instance) {
    if (monster) {
      if (ff::Object* o = m->Spawn(m->FX_Slash_Enemey, at)) o->scale.x = -o->scale.x;
    } else if (hero >= 0 && static_cast<std::size_t>(hero) < m->FX_Slash_Hero.size()) {
      m->Spawn(m->FX_Slash_Hero[static_cast<std::size_t>(hero)], at);
    }
    return;
  }
  std::string pic = monster ? "FX_Slash_Enemy" : "FX_Slash_" + std::to_string(hero);
  auto& o = spawnPicture(pic, at, {120, 120}, 950, 0.3f);
  o.scale = {0.8f, 0.8f};
  o.get<ff::Sprite>()->flipX = monster;  // a monster strikes to the left
  o.get<FxLife>()->grow = 1.2f;
}

void Hit(int kind, ff::Vec2 at) {
  if (!looks_) return;
  if (auto* m = Manager_Effect::instance) {
    m->Make_FX_Hit(kind, at.x, at.y, 0);
    return;
  }
  spawnPicture(kind == 0 ? "FX_Hit_Magic" : "FX_Hit_Normal", at, {80, 80}, 960, 0.25f);
}

void SkillPing(int hero, ff::Vec2 at) {
  if (!looks_) return;
  if (auto* m = Manager_Effect::instance) {
    if (hero >= 0 && static_cast<std::size_t>(hero) < m->EF_SKILL_PING.size())
      m->Spawn(m->EF_SKILL_PING[static_cast<std::size_t>(hero)], at);
    return;
  }
  auto& o = spawnPicture("Skill_Ready_Glow", at, {130, 130}, 940, 0.5f);
  o.get<FxLife>()->grow = 1.0f;
}

void BattleSfx(int n) {
  if (auto* m = Manager_Effect::instance) m->PlaySfx(n);
  else play(BattleEffectClip(n));
}
void PickupSfx() {
  if (auto* m = Manager_Effect2::instance) m->PlaySfx(0);
  else play(PickupEffectClip(0));
}
void Sound(int n) {
  if (auto* m = EffectManager::instance) m->AudioPlay(n);
  else play(EffectSoundClip(n));
}
void ErrorSound() {
  if (auto* m = EffectManager::instance) m->AudioPlay_Error(0);
  else play(ErrorSoundClip(0));
}

void SetBgm() {
  if (auto* m = InGameBgm::instance) {
    m->SetBgm();
    return;
  }
  auto& e = ff::Engine::current();
  auto& audio = e.audio();
  if (e.prefs().getInt("bgmoff") != 0) {
    audio.setMusicMuted(true);
    return;
  }
  const int w = Game_Script::instance ? Game_Script::instance->NowWave : 1;
  const bool boss = w % 10 == 0;
  const int t = ((w - 1) / 10) % 10;
  const std::string_view clip = BattleMusicClip(t < 0 ? 0 : t, boss);
  if (clip.empty()) return;
  if (audio.currentMusic() != clip || audio.musicMuted()) {
    audio.playMusic(clip);
    audio.setMusicMuted(false);
  }
}

void OffBgm() {
  if (auto* m = InGameBgm::instance) m->OFFBGM();
  else ff::Engine::current().audio().setMusicMuted(true);
}

void SetMap(int picture) {
  auto& e = ff::Engine::current();
  if (auto* map = e.find("Field/OB_MAP/OB_MAP_MANAGER"))
    if (auto* ground = map->get<GroundTile_Manager>()) {
      ground->SetMap(picture);
      return;
    }
  if (auto* bg = e.find("Field/Background"))
    if (auto* s = bg->get<ff::Sprite>()) s->picture = "BG_" + std::to_string(picture);
  if (auto* tiles = e.find("Field/Tiles"))
    for (auto* t : tiles->children())
      if (auto* s = t->get<ff::Sprite>()) s->picture = "Tile_" + std::to_string(picture);
}

}  // namespace fx
