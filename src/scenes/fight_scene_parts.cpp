/*
 * Builds the pieces a fight scene is put together from: the managers, the field with its camera
 * and groups, a slot for a hero or monster, and popups, labels and skill button parts. A
 * FightLayout gives the measures, partly in reference pixels that are scaled by kPx and partly in
 * world units. The slot builders return a FighterParts of pointers to the objects they made, so a
 * caller can reach them without searching by name. buildFieldBase makes groups that slots can hang
 * under, so it comes first.
 */
#include "scenes/fight_scene_parts.hpp"

#include <cmath>

#include "battle/feedback.hpp"
#include "flow/frame_rate.hpp"
#include "rules/data_base_script.hpp"
#include "rules/tuning.hpp"
#include "tables/heroes.hpp"
#include "tables/language_labels.hpp"

namespace scenes::fight {

namespace {

// "LV.12" over a fighter, sent as "SetTextData": the form of the hero list.
class LevelLabel : public ff::Component {
 public:
  ff::Label* label = nullptr;
  void SetTextData(int level) {
    if (label) label->setText("LV." + std::to_string(level));
  }
  // The table is static because the returned span only points at it.
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&LevelLabel::SetTextData>("SetTextData")};
    return table;
  }
};

// Both clips write the whole local position of the object, so it has to be a body of its own under
// the slot; on the slot itself they would overwrite the fighter's place on the field.
ff::Animator& addBodyAnimator(ff::Object& body, float phase, bool onlyLooks) {
  auto& a = body.add<ff::Animator>();
  a.clips.push_back(bobClip(0.05f, 1.2f, phase, onlyLooks));
  a.clips.push_back({"Attack", 0.3f, false,
                     [](ff::Object& o, float t) {
                       // Half a sine wave: zero at the start, the full {0.3, 0.04} at 0.15 s and
                       // about zero again at 0.3 s, so the body ends where it started.
                       o.position = {0.3f * std::sin(t / 0.3f * 3.1415926f), 0.04f * std::sin(t / 0.3f * 3.1415926f)};
                     },
                     onlyLooks});
  a.triggers = {{"ATTACK", "Attack"}};
  a.defaultClip = "Idle";
  return a;
}

ff::ProgressBar& addFieldBar(ff::Engine& e, ff::Object& parent, const char* name, float y, float height,
                             const char* front, float width) {
  auto& o = e.create(name, &parent);
  o.position = {0, y};
  auto& b = o.add<ff::ProgressBar>();
  b.size = {width, height};
  b.backPicture = "Bar_Back";
  b.frontPicture = front;
  // Above the picture of a fighter whose feet y is under 1900, as that depth is 100 plus the y.
  b.depth = 2000;
  return b;
}

ff::Object& addMark(ff::Engine& e, ff::Object& parent, const char* name, const char* pic, ff::Vec2 sizePx, ff::Vec2 at,
                    int depth, bool flip = false) {
  auto& o = e.create(name, &parent);
  o.position = at;
  o.add<ff::Sprite>(pic, sizePx * kPx, depth).flipX = flip;
  o.setActive(false);
  return o;
}

// A level over a fighter, narrower than the room between neighbours in a row, so plates never meet.
ff::Object& addLevelPlate(ff::Engine& e, ff::Object& slot, float y) {
  auto& lv = e.create("Bar_Lv", &slot);
  lv.position = {0, y};
  auto& lvLabel = lv.add<ff::Label>("", 0.17f).box(0.6f);
  lvLabel.depth = 2001;
  lv.add<LevelLabel>().label = &lvLabel;
  return lv;
}

// The slot object under its group, with the collider a tap finds it by and then its combatant.
ff::Object& addSlot(ff::Engine& e, ff::Object& group, const std::string& name, ff::Vec2 feet, const char* tag,
                    ff::Vec2 size, int depth, const AddFighter& addFighter) {
  auto& slot = e.create(name, &group);
  slot.position = world(feet.x, feet.y);
  slot.tag = tag;
  slot.add<ff::Collider>(size, depth).offset = {0, size.y / 2};
  // Runs when the slot has its place, tag and collider but no body or bars yet, so addFighter
  // can't look for those.
  addFighter(slot);
  return slot;
}

}  // namespace

// Adds a component on each call, so call it once per label.
void translated(ff::Label& l, int text) { l.object().add<Language_Set_Csv>().CSVNUM = text; }

ff::Label& addUiLabel(ff::Engine& e, ff::Object& parent, const std::string& name, ff::Vec2 at, float size,
                      ff::Align align, float width, int lines, int depth) {
  auto& o = e.createUI(name, &parent);
  o.position = at;
  auto& l = o.add<ff::Label>("", size, align);
  l.box(width, lines);
  l.depth = depth;
  // The language is known once the scene starts (a new player's is taken from the device then).
  o.add<Language_Set>().JUSTFONT = true;
  return l;
}

ff::Label& addTextLabel(ff::Engine& e, ff::Object& parent, const std::string& name, ff::Vec2 at, float size,
                        ff::Align align, float width, const char* english, int text, int depth, int lines) {
  auto& l = addUiLabel(e, parent, name, at, size, align, width, lines, depth);
  l.text = english;
  translated(l, text);
  return l;
}

// u is the place within the period, with phase as a fraction of it; tri rises to 1 half way and
// falls back, and the cubic eases both ends. With amount 0.05, period 1.2 and phase 0, t 0.3 gives
// u 0.25, tri 0.5 and a height of 0.025. period must not be 0.
ff::AnimClip bobClip(float amount, float period, float phase, bool onlyLooks) {
  return {"Idle", period, true,
          [amount, period, phase](ff::Object& o, float t) {
            float u = t / period + phase;
            u -= std::floor(u);
            const float tri = u < 0.5f ? 2 * u : 2 - 2 * u;
            o.position = {0, amount * tri * tri * (3 - 2 * tri)};
          },
          onlyLooks};
}

void addFightManagers(ff::Engine& e) {
  addStartUpManagers(e, "GamePlay");
  e.create("FrameManager").add<FrameManager>();  // the player's frame rate ("fps")
  rules::ApplyTuning(e.create("DataBaseScript").add<DataBaseScript>());
}

ff::Object& addLinedPanel(ff::Engine& e, ff::Object& parent, const char* name, ff::Vec2 at, ff::Vec2 size,
                          ff::Color color, int depth, float lineY, float lineHeight, ff::Color lineColor) {
  auto& panel = e.createUI(name, &parent);
  panel.position = at;
  panel.add<ff::Panel>(size, color, depth);
  auto& line = e.createUI("Line", &panel);
  line.position = {0, lineY};
  line.add<ff::Panel>(ff::Vec2{size.x, lineHeight}, lineColor, depth + 1);
  return panel;
}

// Returns the inner box for the contents, not the popup itself: hiding the box alone leaves the
// dimming, and the tap collider if there is one, in place. Contents need a depth above 3001.
ff::Object& addPopupBody(ff::Engine& e, ff::Object& root, const std::string& name, ff::Vec2 size, bool blocksTaps) {
  auto& p = e.createUI(name, &root);
  p.position = {360, 640};
  // The fight dimmed behind an opaque body: numbers flying behind never show through the texts.
  p.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 170), 3000);
  if (blocksTaps) p.add<ff::Collider>(ff::Vec2{720, 1280}, 3000);
  auto& box = e.createUI("Box", &p);
  box.add<ff::Sprite>("Popup_Body", size, 3001);
  return box;
}

// Starts hidden; while shown, its alpha swings between 0.55 and 1. Depth 22 keeps it under the
// frame at 24 and the charge bar at 25.
ff::Object& addSkillGlow(ff::Engine& e, ff::Object& button, float size) {
  auto& glow = e.createUI("Skill_Ef", &button);
  glow.add<ff::Sprite>("Skill_Ready_Glow", ff::Vec2{size, size}, 22);
  auto& pulse = glow.add<ff::Tween>(ff::TweenTarget::Alpha, ff::Vec2{0.55f, 0}, ff::Vec2{1, 0}, 0.7f);
  pulse.loop = ff::TweenLoop::PingPong;
  glow.setActive(false);
  return glow;
}

void addSkillFrame(ff::Engine& e, ff::Object& button, float size) {
  e.createUI("Frame", &button).add<ff::Sprite>("Skill_Frame", ff::Vec2{size, size}, 24);
}

ff::ProgressBar& addSkillCharge(ff::Engine& e, ff::Object& button, const char* name, float y, ff::Vec2 size) {
  auto& charge = e.createUI(name, &button);
  charge.position = {0, y};
  auto& pb = charge.add<ff::ProgressBar>();
  pb.size = size;
  pb.backPicture = "Bar_Back";
  pb.frontPicture = "Bar_Skill";
  pb.depth = 25;
  pb.value = 0;
  return pb;
}

// h must be a valid index into the layout's heroFeet and heroWidth. The picture hangs under Body,
// while the bars, mark and grave hang on the slot, so the idle bob and the lunge don't move them.
FighterParts buildHeroSlot(ff::Engine& e, ff::Object& group, int h, const FightLayout& l,
                           const AddFighter& addFighter) {
  const auto s = static_cast<std::size_t>(h);
  const ff::Vec2 feet = l.heroFeet[s];
  // Feet lower on the screen give a greater depth, so the nearer fighter covers the one behind: y
  // 700 gives 800.
  const int depth = 100 + static_cast<int>(feet.y);
  FighterParts p;
  p.slot = &addSlot(e, group, "PLAYEROB_" + std::to_string(h), feet, "Player", {0.7f, 1.0f}, depth, addFighter);
  p.mark = &addMark(e, *p.slot, "Taunt", "Mark_Taunt", {130, 48}, {0, 0.02f}, depth - 1);
  p.body = &e.create("Body", p.slot);
  p.sprite = &p.body->add<ff::Sprite>(tables::HeroPicture(h, 1), ff::Vec2{l.heroWidth[s], l.heroHeight} * kPx, depth);
  p.sprite->offset = {0, l.heroHeight / 2 * kPx};
  // The phase differs by 0.17 of a period from one hero to the next, so the row doesn't bob in
  // step.
  p.animator = &addBodyAnimator(*p.body, 0.17f * static_cast<float>(h), l.looksOnlyClips);
  p.grave = &e.create("Grave", p.slot);
  p.grave->add<ff::Sprite>("Grave", ff::Vec2{56, 60} * kPx, depth).offset = {0, 30 * kPx};
  p.grave->setActive(false);
  p.skillPos = &e.create("Skill_Pos", p.slot);
  p.skillPos->position = {0.55f, 0.5f};
  const float head = l.heroHeight * kPx;
  p.hp = &addFieldBar(e, *p.slot, "Bar_Hp", head + 0.14f, 0.1f, "Bar_Hp", l.barWidth);
  p.gauge = &addFieldBar(e, *p.slot, "Bar_AS", head + 0.05f, 0.06f, "Bar_Gauge", l.barWidth);
  // p.skill and p.level are assigned only if the layout asks for them, so callers must go by the
  // same flags.
  if (l.heroSkillBars) {
    p.skill = &addFieldBar(e, *p.slot, "Bar_Skill", head - 0.01f, 0.05f, "Bar_Skill", l.barWidth);
    p.skill->value = 0;
  }
  if (l.levelPlates) p.level = &addLevelPlate(e, *p.slot, head + 0.29f);
  p.passive = &e.create("POS_EFFECT_PASSIVE", p.slot);
  p.passive->position = {0, l.passiveY};
  return p;
}

// What hangs under Scaled has its x turned round, so monsters can share the heroes' attack clip;
// the bars, the target mark and Skill_Pos hang on the unmirrored slot.
FighterParts buildMonsterSlot(ff::Engine& e, ff::Object& group, int j, const FightLayout& l,
                              const AddFighter& addFighter) {
  const ff::Vec2 feet = l.monsterFeet[static_cast<std::size_t>(j)];
  const int depth = 100 + static_cast<int>(feet.y);
  FighterParts p;
  // The front row is tapped first.
  p.slot = &addSlot(e, group, "ENEMYOB_" + std::to_string(j), feet, "Enemy", {0.9f, 1.1f}, depth, addFighter);
  p.mark = &addMark(e, *p.slot, "Sprite_Select", "Mark_Target", {120, 44}, {0, 0.02f}, depth - 1);
  p.scaled = &e.create("Scaled", p.slot);
  p.scaled->scale = {-1, 1};
  p.body = &e.create("Body", p.scaled);
  p.sprite = &p.body->add<ff::Sprite>(l.monsterPicture, ff::Vec2{l.monsterSize, l.monsterSize} * kPx, depth);
  p.sprite->offset = {0, l.monsterSize / 2 * kPx};
  p.sprite->flipX = true;  // drawn facing left already: undo the slot's mirror
  // +x of the mirrored slot is to the left, so the lunge goes at the heroes.
  p.animator = &addBodyAnimator(*p.body, 0.23f * static_cast<float>(j), l.looksOnlyClips);
  if (l.monsterGrave) {
    p.grave = &e.create("Grave", p.slot);
    p.grave->setActive(false);
  }
  p.skillPos = &e.create("Skill_Pos", p.slot);
  // Negative because the slot itself isn't mirrored: this is the side of the heroes.
  p.skillPos->position = {-0.55f, 0.5f};
  // The flip undoes the mirror for the picture but not for the place: a positive x in bossMarkAt
  // lands left of the monster's middle.
  p.bossMark = &addMark(e, *p.scaled, "BossEF", "Mark_Boss", {48, 42}, l.bossMarkAt, 2002, true);
  p.areaMark = &addMark(e, *p.scaled, "AllAttackEF", "Mark_Area", {48, 48}, l.areaMarkAt, 2002, true);
  p.bossAreaMark = &addMark(e, *p.scaled, "BossEF_AllAttack", "Mark_Boss", {48, 42}, l.bossMarkAt, 2002, true);
  // addMark hides what it makes; switched on here, Area shows and hides with its parent mark.
  addMark(e, *p.bossAreaMark, "Area", "Mark_Area", {40, 40}, {0, -0.36f}, 2002, true).setActive(true);
  p.hp = &addFieldBar(e, *p.slot, "Bar_Hp", l.monsterHpY, 0.1f, "Bar_Hp", l.barWidth);
  p.gauge = &addFieldBar(e, *p.slot, "Bar_AS", l.monsterGaugeY, 0.06f, "Bar_Gauge", l.barWidth);
  if (l.levelPlates) p.level = &addLevelPlate(e, *p.slot, l.monsterHpY + 0.15f);
  return p;
}

// The camera, ten world units from top to bottom, is set before the feedback and the ground are
// built.
FightField buildFieldBase(ff::Engine& e, const FightLayout& l) {
  e.clearColor = ff::Color::rgb(0x120e14);
  e.camera().position = {0, 0};
  e.camera().halfHeight = 5;
  FightField f;
  f.root = &e.createUI("UI Root");
  f.field = &e.create("Field");
  BuildBattleFeedback(e, *f.field, *f.root);
  f.cameraShake = &AddCameraShake(e.create("CameraShake"));
  f.map = &e.create("OB_MAP", f.field);
  AddGroundTiles(e, *f.map, l.groundLeft, l.groundTile * kPx, l.groundTiles, true, l.farLeft, 720 * kPx);
  f.heroes = &e.create("PlayerOb_All", f.field);
  f.monsters = &e.create("EnemyOb_All", f.field);
  return f;
}

}  // namespace scenes::fight
