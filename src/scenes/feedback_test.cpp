// A plain battle field that plays every piece of combat feedback on a timetable, for looking at
// the effects and for screenshots: hits, slashes and numbers, field effects, banners, gain popups,
// system messages, special-ability captions, pickups, the ground of each field and the camera
// shake. The timetable repeats every ten seconds:
//   0.0 s  stage start, first blows, numbers of every style, popups, messages, captions
//   2.5 s  boss wave: slashes, skill casts, critical hits and a heavy shake
//   5.0 s  stage cleared: chest, level-up, potion, revive, party heal, rebirth
//   7.5 s  defeat
#include "battle/feedback.hpp"

#include <array>
#include <string>

#include "battle/feedback_motion.hpp"
#include "battle/fx_calls.hpp"
#include "platform/widgets.hpp"
#include "rules/data_base_script.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace {

using ff::Vec2;
namespace ef = fx::effect;
namespace num = fx::number;

// Field points in reference pixels of the 720 x 560 field, which lies below a 100 px header as
// in the battle.
constexpr float kFieldTop = 100;
// px counts from the field's own top, so the header is added before the camera converts it: {360,
// 500} becomes reference pixel {360, 600}. The result depends on the camera as it stands at the
// call.
Vec2 FieldPoint(ff::Engine& e, Vec2 px) { return e.camera().refToWorld(px + Vec2{0, kFieldTop}); }

// Two staggered ranks, the rear at y 470 and the front at 520. kMonsterAt mirrors these points
// about the middle of the 720 px field: x 70 here answers to 650 there.
constexpr std::array<Vec2, 5> kHeroAt{{{70, 470}, {125, 520}, {185, 470}, {240, 520}, {300, 470}}};
constexpr std::array<Vec2, 5> kMonsterAt{{{650, 470}, {595, 520}, {535, 470}, {480, 520}, {420, 470}}};

// Plays the timetable in one endless routine. setupFeedbackTest fills the pointers after add has
// returned the component, and Run uses them unchecked, so all of them must be set before start is
// called.
class FeedbackShow : public ff::Component {
 public:
  std::array<ff::Object*, 5> heroes{};
  std::array<ff::Object*, 5> monsters{};
  GroundTile_Manager* ground = nullptr;
  ff::Animator* shake = nullptr;
  ff::Object* skillButton = nullptr;
  int wave = 1;

  // Lends the address of the member, so later writes in SetWave show through NowWave without
  // another call.
  void awake() override { FeedbackState::Of(engine()).NowWave = &wave; }
  void onDestroy() override {
    FeedbackState& battle = FeedbackState::Of(engine());
    // The pointer must not outlive this object, but it is cleared only while it still points here;
    // one set by another owner stays.
    if (battle.NowWave == &wave) battle.NowWave = nullptr;
  }
  void start() override { startRoutine(Run()); }

 private:
  // The origin of a fighter is at its feet, since Fighter lifts the picture by half its height.
  // Callers add about 0.45 world units to aim at the body.
  Vec2 Hero(int h) const { return heroes[static_cast<std::size_t>(h)]->worldPosition(); }
  Vec2 Monster(int m) const { return monsters[static_cast<std::size_t>(m)]->worldPosition(); }
  Vec2 Chest(const Vec2 at) const { return at + Vec2{0, 0.35f}; }

  // A ShakeCam setting of 0 lets the shake through; other values suppress it.
  void Shake(int kind) {
    if (engine().prefs().getInt("ShakeCam") == 0) fx::CameraShake(shake, kind);
  }

  // Raises the feet position by 0.45 itself, so callers pass Hero or Monster as they are; raising
  // it beforehand would lift the number twice. A nonzero Q_TEXTIMG drops the number.
  void Number(int style, Vec2 at, int value) {
    if (engine().prefs().getInt("Q_TEXTIMG") != 0) return;
    Manager_Effect::instance->Make_EF_TEXT(style, at + Vec2{0, 0.45f}, value);
  }

  void SetWave(int w) {
    wave = w;
    int picture = 0;
    const auto& rows = DataTableManager::instance->refLevel;
    // A stage without a row in refLevel keeps picture 0.
    if (auto row = rows.find(DataBaseScript::instance->WaveToStage(w)); row != rows.end())
      picture = row->second.MAP_GR_IMG;
    ground->SetMap(picture);
    InGameBgm::instance->SetBgm();
  }

  // One hit in full: the hero's own slash and a hit effect on the monster's body, a sound, and the
  // number. magic chooses the hit effect and the sound, but style alone decides the look of the
  // number, so callers must pass a pair that fits.
  void Blow(int hero, int monster, int style, int value, bool magic) {
    Manager_Effect& fx = *Manager_Effect::instance;
    const Vec2 at = Monster(monster) + Vec2{0, 0.45f};
    fx.Spawn(fx.FX_Slash_Hero[static_cast<std::size_t>(hero)], at);
    fx.Make_FX_Hit(magic ? 0 : 1, at.x, at.y, 0);
    fx.PlaySfx(magic ? fx::battle_sound::HitMagic : fx::battle_sound::Hit);
    Number(style, Monster(monster), value);
  }

  // The caption becomes a child of the hero, with no offset of its own, and obeys the same
  // Q_TEXTIMG switch as Number. style indexes the list directly, with no check here.
  void Caption(int style, int hero, const std::string& text) {
    if (engine().prefs().getInt("Q_TEXTIMG") != 0) return;
    const auto& list = EffectManager::instance->System_Text_Passive;
    ff::Object& o =
        engine().instantiate(list[static_cast<std::size_t>(style)], {}, heroes[static_cast<std::size_t>(hero)]);
    o.sendRequired("SetText", text, true);
  }

  ff::Routine Run() {
    Manager_Effect& fx = *Manager_Effect::instance;
    EffectManager& msg = *EffectManager::instance;
    // The loop has no exit and suspends at each wait. round % 10 walks through ten pairs of waves
    // and starts over: round 0 shows waves 1 and 10, round 3 waves 31 and 40, round 9 waves 91 and
    // 100.
    for (int round = 0;; ++round) {
      // A normal wave of a new stage.
      SetWave(1 + 10 * (round % 10));
      fx.Make_EF_UI(fx::banner::StageStart);
      co_await ff::wait(0.15);
      Blow(0, 0, num::MonsterHurt, 1234, false);
      Manager_Effect::instance->Spawn(fx.FX_Slash_Enemey, Hero(1) + Vec2{0, 0.45f});
      Number(num::HeroHurt, Hero(1), 87);
      co_await ff::wait(0.15);
      Blow(1, 1, num::MonsterHurt, 999999, false);
      Blow(2, 2, num::SkillDamage, 56789, true);
      co_await ff::wait(0.15);
      Blow(4, 3, num::Critical, 1000000, false);
      Shake(fx::shake::Jolt);
      co_await ff::wait(0.1);
      Blow(3, 4, num::MagicCritical, 1234567890, true);
      Number(num::Heal, Hero(3), 420);
      fx.Make_EF_ETC(ef::Death, Monster(4) + Vec2{0, 0.4f});
      msg.Popup_Msg_GetGold(1234);
      co_await ff::wait(0.1);
      msg.Popup_Msg_GetGold(12345678);  // replaces the one before
      msg.SystemMessage("Not enough gold.", fx::message::Refusal);
      Caption(fx::passive::Yellow, 0, "Iron Skin");
      co_await ff::wait(0.12);
      msg.SystemMessage("[99ff00]Quest complete![-]", fx::message::Gain);
      Caption(fx::passive::Blue, 3, "Blessing");
      Caption(fx::passive::Orange, 4, "Counter!");
      fx.Make_EF_ETC(ef::SkillCast, Hero(2) + Vec2{0, 0.45f});
      fx.Spawn(fx.EF_SKILL_PING[2], Hero(2) + Vec2{0, 0.45f});
      fx.SpawnAt(fx.EF_ETC[ef::ButtonFlash], *skillButton);
      co_await ff::wait(0.15);
      msg.SystemMessage("Auto skill on", fx::message::Notice);
      co_await ff::wait(2.5 - 0.87);

      // The boss wave.
      SetWave(10 + 10 * (round % 10));
      fx.Make_EF_UI(fx::banner::BossWave);
      co_await ff::wait(0.3);
      // Hero h strikes monster h, so the loop relies on both arrays having a place for it. Even h
      // give plain criticals and odd h magic ones; the numbers run from 120777 at h 0 to 600777 at
      // h 4.
      for (int h = 0; h < tables::kHeroes; ++h) {
        fx.PlaySfx(fx::battle_sound::SkillCast);
        fx.Make_EF_ETC(ef::SkillCast, Hero(h) + Vec2{0, 0.45f});
        ff::Object& skill = *fx.Spawn(InGame_ObjectManager::instance->Ob_Skill[static_cast<std::size_t>(h)],
                                      Monster(h) + Vec2{0, 0.5f});
        skill.add<Des_Time>().DESTIME = 0.8f;
        Blow(h, h, h % 2 ? num::MagicCritical : num::Critical, 120000 * (h + 1) + 777, h % 2 == 1);
        Shake(fx::shake::Heavy);
        co_await ff::wait(0.18);
      }
      msg.Popup_Msg_GetGem(50);
      // The wait of 0.3 and five of 0.18 make 1.2 seconds, so this fills the boss part up to 2.5.
      // A change to the waits above needs the same change here.
      co_await ff::wait(2.5 - 1.2);

      // The boss falls and the stage is cleared.
      fx.Make_EF_ETC(ef::Death, Monster(0) + Vec2{0, 0.5f});
      Shake(fx::shake::Jolt);
      fx.Make_EF_UI(fx::banner::StageCleared);
      fx.Make_EF_ETC(ef::ChestOpen, Chest(FieldPoint(engine(), {360, 500})));
      fx.PlaySfx(fx::battle_sound::ChestOpen);
      co_await ff::wait(0.2);
      fx.Make_EF_ETC(ef::LevelUp, Hero(0));
      msg.AudioPlay(fx::sound::LevelUp);
      fx.Make_EF_ETC(ef::Potion, Hero(1));
      fx.Make_EF_ETC(ef::Revive, Hero(2));
      fx.Make_EF_ETC(ef::PartyHeal, FieldPoint(engine(), {185, 500}));
      co_await ff::wait(0.3);
      fx.Make_EF_ETC(ef::Rebirth, FieldPoint(engine(), {360, 300}));
      msg.POPUP_SYSMSG_ARMOR_MATERIAL(2, 25);
      co_await ff::wait(2.5 - 0.5);

      // Defeat.
      fx.Make_EF_ETC(ef::Defeat, FieldPoint(engine(), {360, 300}));
      fx.Make_EF_UI(fx::banner::Defeat);
      Shake(fx::shake::Rumble);
      fx.PlaySfx(fx::battle_sound::Defeat);
      co_await ff::wait(2.5);
    }
  }
};

// px is where the feet stand, in field pixels; u turns sizePx into world units. The depth is a
// tenth of px.y, so a fighter at 520 gets 52 and covers one at 470, which gets 47.
ff::Object& Fighter(ff::Engine& e, ff::Object& field, const char* name, const std::string& picture, Vec2 px,
                    Vec2 sizePx, bool flip) {
  ff::Object& o = e.create(name, &field);
  o.position = FieldPoint(e, px);
  const float u = 1.0f / e.camera().pixelsPerUnit();
  auto& s = o.add<ff::Sprite>(picture, sizePx * u, static_cast<int>(px.y) / 10);
  s.offset = {0, sizePx.y * u * 0.5f};
  s.flipX = flip;
  return o;
}

// A digit number of a style, kept still on the interface with a caption naming it.
void StillNumber(ff::Engine& e, ff::Object& ui, const Manager_Effect& fx, int style, Vec2 at, int value,
                 const std::string& caption) {
  ff::Object& o = e.instantiate(fx.EF_TEXT[static_cast<std::size_t>(style)], at, &ui);
  // A lifetime this long and no velocity keep the number where it was put.
  if (auto* m = o.get<FeedbackMotion>()) {
    m->life = 1e9f;
    m->velocity = {};
  }
  o.send("SetTextData", value, true);
  auto& c = e.createUI("Caption", &ui);
  c.position = at + Vec2{0, 44};
  auto& l = c.add<ff::Label>(caption, 20).box(130);
  l.color = ff::Color::rgb(0x9aa8b8);
}

}  // namespace

namespace scenes {

// The order matters: the camera is reset before FieldPoint or pixelsPerUnit is used, and the
// feedback catalogues are built before the pickups and still numbers are copied from them.
void setupFeedbackTest(ff::Engine& e) {
  addStartUpManagers(e, "FeedbackTest");
  e.create("DataBaseScript").add<DataBaseScript>();
  ff::Object& ui = addPlainUiRoot(e, ff::Color::rgb(0x161c26));
  // The plain backdrop covers only the parts above and below the field.
  constexpr float kFieldBottom = kFieldTop + 560;
  if (ff::Object* back = ui.find("Backdrop")) {
    // The field ends at 100 + 560 = 660, so with a reference height of 1280 the panel is 620 high
    // and centred at y 970.
    back->position = {ff::kRefWidth / 2, (kFieldBottom + ff::kRefHeight) / 2};
    back->get<ff::Panel>()->size = {ff::kRefWidth, ff::kRefHeight - kFieldBottom};
  }
  auto& header = e.createUI("Header", &ui);
  header.position = {ff::kRefWidth / 2, kFieldTop / 2};
  header.add<ff::Panel>(Vec2{ff::kRefWidth, kFieldTop}, ff::Color::rgb(0x161c26), -100);
  e.camera() = ff::Camera{};

  ff::Object& field = e.create("Field");
  const FeedbackCatalogues cat = BuildBattleFeedback(e, field, ui);
  const float unit = 1.0f / e.camera().pixelsPerUnit();
  // Four tiles of 180 px span the 720 px field, laid from its left edge along y 470, the line of
  // the rear fighters.
  GroundTile_Manager& ground =
      AddGroundTiles(e, field, FieldPoint(e, {0, 470}), 180 * unit, 4, true, FieldPoint(e, {0, 0}), 720 * unit);

  auto& show = e.create("FeedbackShow").add<FeedbackShow>();
  show.ground = &ground;
  // Each hero in a rank of its own, so the show holds every rank's look.
  for (int h = 0; h < tables::kHeroes; ++h) {
    show.heroes[static_cast<std::size_t>(h)] = &Fighter(e, field, "Hero", tables::HeroPicture(h, h + 1),
                                                        kHeroAt[static_cast<std::size_t>(h)], {104, 130}, false);
  }
  static constexpr int kinds[5] = {6, 7, 8, 9, 10};
  for (int m = 0; m < 5; ++m) {
    const bool boss = m == 4;
    show.monsters[static_cast<std::size_t>(m)] =
        &Fighter(e, field, "Monster", "Mon_" + std::to_string(kinds[m]), kMonsterAt[static_cast<std::size_t>(m)],
                 boss ? Vec2{173, 160} : Vec2{130, 130}, false);
  }
  show.shake = &AddCameraShake(e.create("CameraShake"));

  // Below the field: the pickups and the number styles at rest.
  auto& title = e.createUI("Title", &ui);
  title.position = {360, 700};
  title.add<ff::Label>("[FFFF66]Combat feedback[-]", 30).box(600);
  const InGame_ObjectManager& objects = *cat.objects;
  const ff::Template* pickups[] = {&objects.Ob_GOLD[0], &objects.Ob_GOLD[1], &objects.Ob_GOLD[2],
                                   &objects.Ob_GOLD[3], &objects.Ob_GEM,     &objects.Ob_BONE,
                                   &objects.Ob_HEAL,    &objects.Ob_POTION,  &objects.Ob_SOULSTONE};
  // Nine pickups 70 px apart run from x 80 to x 640; the count must match the array above.
  for (int i = 0; i < 9; ++i) e.instantiate(*pickups[i], {80.0f + 70.0f * static_cast<float>(i), 760}, &ui);
  StillNumber(e, ui, *cat.effects, num::MonsterHurt, {130, 850}, 999999, "999 999");
  StillNumber(e, ui, *cat.effects, num::MonsterHurt, {360, 850}, 1000000, "1 000 000");
  StillNumber(e, ui, *cat.effects, num::MonsterHurt, {590, 850}, 1234567890, "1 234 567 890");
  StillNumber(e, ui, *cat.effects, num::HeroHurt, {90, 960}, 87, "hero hurt");
  StillNumber(e, ui, *cat.effects, num::SkillDamage, {250, 960}, 56789, "skill");
  StillNumber(e, ui, *cat.effects, num::Heal, {400, 960}, 420, "heal");
  StillNumber(e, ui, *cat.effects, num::Critical, {230, 1075}, 31337, "critical");
  StillNumber(e, ui, *cat.effects, num::MagicCritical, {500, 1075}, 4242, "magic critical");

  auto& button = e.createUI("SkillButton", &ui);
  button.position = {360, 1205};
  button.add<ff::Sprite>("Skill_2", Vec2{96, 96});
  button.add<ff::Sprite>("Skill_Frame", Vec2{96, 96}, 1);
  // Run dereferences this for the button flash.
  show.skillButton = &button;
}

}  // namespace scenes
