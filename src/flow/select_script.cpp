/*
 * Runs the stage selection screen. At the start the stored stage picks the map panel, the stored
 * difficulty is read back and the stage buttons learn how far the record reaches; from then on the
 * named operations change the map or the difficulty and redraw. A tap on a stage button passes
 * through its MaySend(): an open stage lets the message out, a locked one brings up a notice that
 * update() hides again. The difficulty sits in the engine's context, so it outlives this
 * component.
 */
#include "flow/select_script.hpp"

#include "flow/effect_sound.hpp"
#include "flow/scene_change.hpp"
#include "record/data_manager.hpp"
#include "tables/data_table_manager.hpp"

namespace {
struct SelectionState {
  int difficulty = 0;
};
// The engine's named colours the difficulty names are drawn in.
constexpr ff::Color kNamedBlue{0, 0, 255, 255};
constexpr ff::Color kNamedMagenta{255, 0, 255, 255};
}  // namespace

int& Select_Script::Difficult_Int() { return ff::Engine::current().context<SelectionState>().difficulty; }

void Select_Script::start() {
  const int stage = engine().prefs().getInt("STAGE");
  // Ten stages to a map: stage 10 is still map 0 and stage 11 is map 1. An unset 0 falls on the
  // first map, and anything above 40 on the last.
  MAPNUM = stage <= 10 ? 0 : stage <= 20 ? 1 : stage <= 30 ? 2 : stage <= 40 ? 3 : 4;
  Difficult_Int() = engine().prefs().getInt("DIFFICULT");
  const int open = HighestOpenStage(DataManager::Instance().gameData.MAX_DUNGEON);
  for (Select_StageButton* b : Stage_Buttons) {
    // Set before Redraw(), which derives the locked state from it.
    b->OpenUpTo = open;
    b->Redraw();
  }
  SetUI_Map();
  SetUI_Difficult();
}

void Select_Script::SetUI_Map() {
  for (std::size_t i = 0; i < UIOB_MAP.size(); ++i)
    if (UIOB_MAP[i]) UIOB_MAP[i]->setActive(static_cast<int>(i) == MAPNUM);
  const int last = static_cast<int>(UIOB_MAP.size()) - 1;
  if (BTN_LEFT) BTN_LEFT->setActive(MAPNUM > 0);
  if (BTN_RIGHT) BTN_RIGHT->setActive(MAPNUM == 0 || MAPNUM < last);
}

void Select_Script::SetUI_Difficult() {
  const int d = Difficult_Int();
  for (std::size_t i = 0; i < Sprite_Dif.size(); ++i)
    if (Sprite_Dif[i]) Sprite_Dif[i]->tint = static_cast<int>(i) == d ? ff::colors::green : ff::colors::white;
  if (!Label_Dif) return;
  switch (d) {
    case 0:
      Label_Dif->setText("EASY");
      Label_Dif->color = ff::colors::green;
      break;
    case 1:
      Label_Dif->setText("NORMAL");
      Label_Dif->color = ff::colors::yellow;
      break;
    case 2:
      Label_Dif->setText("HARD");
      Label_Dif->color = ff::colors::red;
      break;
    case 3:
      Label_Dif->setText("HELL");
      Label_Dif->color = kNamedBlue;
      break;
    case 4:
      Label_Dif->setText("HELL FIRE");
      Label_Dif->color = kNamedMagenta;
      break;
    default: break;
  }
}

void Select_Script::toright() {
  ++MAPNUM;
  SetUI_Map();
}

void Select_Script::toleft() {
  --MAPNUM;
  SetUI_Map();
}

void Select_Script::SetDifficult(int s_diff) {
  Difficult_Int() = s_diff;
  SetUI_Difficult();
  SetUI_Map();
}

void Select_Script::tostart(int stagenum) {
  PlayEffectSound(engine(), 0);
  // Both choices are stored before the load is asked for, so the next scene can read them.
  engine().prefs().setInt("STAGE", stagenum);
  engine().prefs().setInt("DIFFICULT", Difficult_Int());
  LoadSceneNamed(engine(), "8_Loading_togame");
}

void Select_StageButton::onEnable() {
  UIButtonMessageStage::onEnable();
  // Comes after the base's onEnable() so that the state drawn from OpenUpTo is the one that stays.
  Redraw();
}

void Select_StageButton::Redraw() {
  if (Label_Stage) Label_Stage->text = std::to_string(Stage_Num);
  ActiveStage = Stage_Num <= (OpenUpTo < 1 ? 1 : OpenUpTo);
  if (Sprite_Btn) Sprite_Btn->picture = ActiveStage ? "Btn_SS" : "Btn_SS_Gray";
  // Touches the lock only when it disagrees with the state: shown over an open stage or hidden
  // over a locked one.
  if (Sprite_Lock && Sprite_Lock->activeSelf() == ActiveStage) Sprite_Lock->setActive(!ActiveStage);
}

// A locked stage sounds the error and says which stage opens it.
bool Select_StageButton::MaySend() {
  if (ActiveStage) return true;
  PlayEffectSound(engine(), 2);
  if (Select_Script::instance) Select_Script::instance->ShowLocked(Stage_Num);
  return false;
}

void Select_Script::ShowLocked(int stage) {
  if (!Label_Locked) return;
  std::string t =
      DataTableManager::instance ? DataTableManager::instance->GetLanguageData(kClearFirstText) : std::string();
  // Names the stage before the locked one: a tap on stage 7 says to clear stage 6. The English
  // text stands in when the table gives none.
  Label_Locked->setText(FillText(t.empty() ? "Clear stage {0} first" : std::move(t), {std::to_string(stage - 1)}));
  Label_Locked->object().setActive(true);
  // Another tap starts the time again.
  lockedLeft_ = kLockedShown;
}

void Select_Script::update(float dt) {
  if (lockedLeft_ <= 0) return;
  lockedLeft_ -= dt;
  if (lockedLeft_ <= 0 && Label_Locked) Label_Locked->object().setActive(false);
}

int HighestOpenStage(int bestFloor) {
  // Floor 9 gives stage 1, floor 10 gives 2; floor 500 would give 51 and is held at 50.
  const int stage = bestFloor / 10 + 1;
  return stage < 1 ? 1 : (stage > 50 ? 50 : stage);
}
