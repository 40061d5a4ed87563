#pragma once
// What the stage battle ("GamePlay") and the boss fight ("BossPlay") build alike: the field with
// its five hero and five monster slots (bodies, marks, bars, graves and anchors), the skill strikes,
// the pieces of a skill button, panels with a line and the popups' bodies. Each scene hands over its
// own layout (where the fighters stand, how big the monsters are, which extras the slots carry) and
// builds the rest itself. The parts are created in the order the scenes always made them: creation
// order is update order, and with it the order of the random draws.
#include <array>
#include <functional>
#include <string>

#include "battle/uief_w_script.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "scenes/scene_parts.hpp"
#include "tables/heroes.hpp"

namespace scenes::fight {

constexpr float kPx = 1.0f / 128.0f;  // world units per reference pixel (camera half height 5)

// A point of the 720 x 1280 reference layout in the field's world units.
inline ff::Vec2 world(float refX, float refY) { return {(refX - 360.0f) * kPx, (640.0f - refY) * kPx}; }

// Where the fighters stand and what their slots carry.
struct FightLayout {
  std::array<ff::Vec2, 5> heroFeet;      // reference pixels
  std::array<ff::Vec2, 5> monsterFeet;   // reference pixels
  std::array<float, 5> heroWidth;        // body width in reference pixels
  float heroHeight = 130;                // body height in reference pixels; the bars ride over the head
  float barWidth = 0.58f;                // the bars and level plates over every fighter, world units
  float passiveY = 1.5f;                 // the special abilities' captions over a hero
  const char* monsterPicture = "Mon_1";  // until the first wave dresses the slot
  float monsterSize = 130;               // reference pixels, square
  ff::Vec2 bossMarkAt, areaMarkAt;       // beside the head (+x is the mirrored monster's back)
  float monsterHpY = 1.16f, monsterGaugeY = 1.07f;
  bool monsterGrave = false;     // an empty grave object under each monster slot
  bool levelPlates = false;      // "LV.12" over every fighter
  bool heroSkillBars = false;    // a skill gauge under each hero's bars
  bool looksOnlyClips = false;   // the bodies' clips only change looks (sampled when drawn)
  ff::Vec2 groundLeft, farLeft;  // the ground tiles' row and the far row behind them
  float groundTile = 180;        // one ground tile's width in reference pixels (half as high)
  int groundTiles = 4;
};

// What one built slot is made of; the fields of a kind the slot does not have stay null.
struct FighterParts {
  ff::Object* slot = nullptr;
  ff::Object* mark = nullptr;    // a hero's taunt mark, a monster's target mark
  ff::Object* scaled = nullptr;  // the part of a monster slot that its kind scales
  ff::Object* body = nullptr;
  ff::Sprite* sprite = nullptr;
  ff::Animator* animator = nullptr;
  ff::Object* grave = nullptr;
  ff::Object* skillPos = nullptr;
  ff::ProgressBar* hp = nullptr;
  ff::ProgressBar* gauge = nullptr;
  ff::ProgressBar* skill = nullptr;
  ff::Object* level = nullptr;
  ff::Object* passive = nullptr;
  ff::Object* bossMark = nullptr;
  ff::Object* areaMark = nullptr;
  ff::Object* bossAreaMark = nullptr;
};

// The built field: the roots and what a scene wires beyond the shared fields.
struct FightField {
  ff::Object* root = nullptr;   // "UI Root"
  ff::Object* field = nullptr;  // "Field"
  ff::Object* map = nullptr;    // "OB_MAP"
  ff::Animator* cameraShake = nullptr;
  ff::Object* heroes = nullptr;    // "PlayerOb_All"
  ff::Object* monsters = nullptr;  // "EnemyOb_All"
  std::array<FighterParts, 5> hero{}, monster{};
};

// Text n of the player's language, English until the scene starts.
void translated(ff::Label& l, int text);

// A one-box label of the interface whose font follows the player's language.
ff::Label& addUiLabel(ff::Engine& e, ff::Object& parent, const std::string& name, ff::Vec2 at, float size,
                      ff::Align align, float width, int lines = 1, int depth = 60);

// The same with its English text, replaced by text n of the player's language once the scene starts.
ff::Label& addTextLabel(ff::Engine& e, ff::Object& parent, const std::string& name, ff::Vec2 at, float size,
                        ff::Align align, float width, const char* english, int text, int depth, int lines = 1);

// A smoothstep up and down: reads as a breath and costs no sine per fighter per frame.
ff::AnimClip bobClip(float amount, float period, float phase, bool onlyLooks);

// The start-up managers (a first run makes its new player in "GamePlay"), the frame rate and the rules.
void addFightManagers(ff::Engine& e);

// A panel with a line across it (the header, the skill bar, the lower panel).
ff::Object& addLinedPanel(ff::Engine& e, ff::Object& parent, const char* name, ff::Vec2 at, ff::Vec2 size,
                          ff::Color color, int depth, float lineY, float lineHeight, ff::Color lineColor);

// A popup over the dimmed fight (blocksTaps: the fight below takes none), still shown: returns its
// body ("Box"), whose parent is the popup.
ff::Object& addPopupBody(ff::Engine& e, ff::Object& root, const std::string& name, ff::Vec2 size, bool blocksTaps);

// The pieces of hero h's skill button: its place on the skill bar, the glow when ready, the frame
// over the icon and the charge bar.
inline float skillButtonX(int h) { return 72.0f + 144.0f * static_cast<float>(h) - 360.0f; }
ff::Object& addSkillGlow(ff::Engine& e, ff::Object& button, float size);
void addSkillFrame(ff::Engine& e, ff::Object& button, float size);
ff::ProgressBar& addSkillCharge(ff::Engine& e, ff::Object& button, const char* name, float y, ff::Vec2 size);

// The slots. addFighter puts the combatant on the slot, right after its collider.
using AddFighter = std::function<void(ff::Object& slot)>;
FighterParts buildHeroSlot(ff::Engine& e, ff::Object& group, int h, const FightLayout& l, const AddFighter& addFighter);
FighterParts buildMonsterSlot(ff::Engine& e, ff::Object& group, int j, const FightLayout& l,
                              const AddFighter& addFighter);

// The clear colour, the camera, the roots, the combat feedback, the camera shake, the ground and the
// two groups; the slots come after.
FightField buildFieldBase(ff::Engine& e, const FightLayout& l);

// The combatant's view of its slot.
template <class Combatant>
void wireFighter(Combatant& m, const FighterParts& p) {
  m.Mon_Ani = p.animator;
  m.Sprite_This = p.sprite;
  m.PLAYEROB = p.body;
  m.GRAVEOB = p.grave;
  m.Skill_Pos = p.skillPos;
  m.Bar_Hp = &p.hp->object();
  m.Bar_Red = p.hp;
  m.Bar_AS = &p.gauge->object();
  m.Bar_Red_AS = p.gauge;
  if (p.skill) m.Bar_Skill = &p.skill->object();
  if (p.level) m.Bar_Lv = p.level;
}

// The whole field of a fight, wired to its controller Fight and its combatants Combatant: the
// heroes 0..4 and then the monsters 0..4, and the special abilities' caption styles.
template <class Combatant, class Fight>
FightField buildFightField(ff::Engine& e, Fight& g, UIEF_W_Script& ui, const FightLayout& l) {
  FightField f = buildFieldBase(e, l);
  g.ANI_CAM_SHAKE = f.cameraShake;
  g.PlayerOb_All = f.heroes;
  g.EnemyOb_All = f.monsters;
  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    Combatant* m = nullptr;
    const FighterParts& p = f.hero[s] = buildHeroSlot(e, *f.heroes, h, l, [&](ff::Object& slot) {
      m = &slot.add<Combatant>();
      m->PlayerBool = true;
      m->Num = h;
      m->PicturePrefix = tables::HeroPrefix(h);
    });
    wireFighter(*m, p);
    g.PLAYEROB[s] = p.slot;
    g.PLAYEROB_TAUNTEF[s] = p.mark;
    g.Player_Data[s].MonsterNum = h + 1;
    ui.POS_EFFECT_PASSIVE[s] = p.passive;
  }
  for (int j = 0; j < 5; ++j) {
    const auto s = static_cast<std::size_t>(j);
    Combatant* m = nullptr;
    const FighterParts& p = f.monster[s] = buildMonsterSlot(e, *f.monsters, j, l, [&](ff::Object& slot) {
      m = &slot.add<Combatant>();
      m->PlayerBool = false;
      m->Num = j;
    });
    wireFighter(*m, p);
    g.ENEMYOB[s] = p.slot;
    g.ENEMYOB_Scale[s] = p.scaled;
    g.Sprite_Select[s] = p.mark;
    g.ENEMYOB_BossEF[s] = p.bossMark;
    g.ENEMYOB_AllAttackEF[s] = p.areaMark;
    g.ENEMYOB_BossEF_AllAttack[s] = p.bossAreaMark;
  }
  ui.Text_Passive = {passiveTemplate(ff::Color::rgb(0xffe066)), passiveTemplate(ff::Color::rgb(0x9fd8ff)),
                     passiveTemplate(ff::Color::rgb(0x99ff00)), passiveTemplate(ff::Color::rgb(0xff9933))};
  return f;
}

// Hero h's skill strike, for a skill component Skill (its SKILLTYPE, Skill_Num, Skill_Type and
// ADDED_NUMB): the knight's heavy strike, the archer's volley of three, the mage's fireball on every
// monster (its burst at burstAt, over the monsters' side), the priest's party heal and the
// guardian's war-cry taunt.
template <class Skill>
ff::Template skillTemplate(int h, ff::Vec2 burstAt) {
  return [h, burstAt](ff::Object& o) {
    using T = typename Skill::SKILLTYPE;
    static constexpr struct {
      T type;
      int added;
      float size;
    } kinds[5] = {{T::NORMALATTACK, 0, 200},
                  {T::NORMALATTACK, 2, 150},
                  {T::ALLATTACK, 0, 220},
                  {T::ALLHEAL, 0, 180},
                  {T::TAUNTHEAL, 0, 180}};
    const auto& k = kinds[h];
    auto& s = o.add<Skill>();
    s.Skill_Num = h;
    s.Skill_Type = k.type;
    s.ADDED_NUMB = k.added;
    const bool strike = k.type == T::NORMALATTACK;
    o.add<ff::Sprite>(strike ? "FX_Slash_" + std::to_string(h) : "Skill_" + std::to_string(h),
                      ff::Vec2{k.size, k.size} * kPx, 1500);
    if (k.type == T::ALLATTACK) {
      o.position = burstAt;
      o.add<ff::Sprite>("FX_Hit_Magic", ff::Vec2{300, 300} * kPx, 1499);
    }
    o.add<SkillFade>();
  };
}

}  // namespace scenes::fight
