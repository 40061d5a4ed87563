/*
 * Draws the mine screen, its test overlay and its status board from the one MineManager, which
 * holds the running flag, the waiting gems and the seconds gathered towards the next. The buttons
 * change that shared state and the update methods read it back every frame, so the handlers need
 * not refresh labels or buttons themselves. Collecting is the step that moves gems from the
 * manager into the purse and stops the mine.
 */
#include "activities/mine_script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "activities/mine_manager.hpp"
#include "flow/effect_sound.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "tables/data_table_manager.hpp"

namespace {
constexpr int kTapSound = 6;
constexpr int kCollectSound = 1;
constexpr float kTapSeconds = 0.3f;
// Beyond any cap the upgrades reach: such a count is dropped at collection.
constexpr int kDiscardedCount = 100;
}  // namespace

void Mine_Script::start() {
  // The max-ups of the battle's menu raise the same two levels: the screen reads them afresh.
  MineManager::Instance().SetMine();
  // A mine already running when the screen opens needs its miner set moving here, as tostart() is
  // not called for it.
  if (MineManager::Instance().Mine_Active && MinerAni) MinerAni->setTrigger("Start_Mine");
  redraw();
}

void Mine_Script::update(float) { redraw(); }

void Mine_Script::redraw() {
  const MineManager& m = MineManager::Instance();
  if (LABEL_GETGEM) LABEL_GETGEM->color = m.GetGem == m.MaxGetGem ? ff::colors::red : ff::colors::white;
  if (LABEL_REGENGEM)
    LABEL_REGENGEM->text = std::to_string(static_cast<int>(m.StreamInterval)) + " / " +
                           std::to_string(static_cast<int>(m.GetInterval)) + "s";
  if (LABEL_MAXGEM) LABEL_MAXGEM->text = std::string("Max(") + std::to_string(m.MaxGetGem) + ")";
  // Taps can push the gathered seconds past the interval, so the bar is held at 1; 30 of 60
  // seconds gives 0.5. A zero interval shows an empty bar instead of dividing by it.
  if (Bar_Regen) Bar_Regen->value = m.GetInterval > 0 ? std::min(1.0f, m.StreamInterval / m.GetInterval) : 0;
  if (BTN_START) BTN_START->setActive(!m.Mine_Active);
  if (BTN_GETGEM) BTN_GETGEM->setActive(m.Mine_Active);
  if (m.Mine_Active && LABEL_GETGEM) LABEL_GETGEM->text = std::to_string(m.GetGem);
}

void Mine_Script::tostart() {
  MineManager::Instance().Mine_Active = true;
  if (MinerAni) MinerAni->setTrigger("Start_Mine");
}

// Each tap adds 0.3 seconds towards the next gem: at a 60-second interval, 200 taps are worth a
// whole gem. A stopped mine ignores taps, without sound or spark.
void Mine_Script::touch_mine() {
  MineManager& m = MineManager::Instance();
  if (!m.Mine_Active) return;
  PlayEffectSound(engine(), kTapSound);
  m.StreamInterval += kTapSeconds;
  if (EF_HIT && !POS_EF.empty()) {
    // The upper bound is the list's size, used as an exclusive limit; the list was checked for
    // being empty above.
    const int k = engine().random().range(0, static_cast<int>(POS_EF.size()));
    ff::Object* at = POS_EF[static_cast<std::size_t>(k)];
    engine().instantiate(EF_HIT, at->position, EffectParent ? EffectParent : at->parent());
  }
}

// Loads the record before crediting the purse, so no load comes between the credit and its save.
// The manager's count is cleared only after it has been added.
void Mine_Script::GetGem() {
  MineManager& m = MineManager::Instance();
  DataManager::Instance().LoadData();
  m.Mine_Active = false;
  Purse& purse = Purse::Current();
  if (m.GetGem < kDiscardedCount) purse.Amount(Coin::Gem) += m.GetGem;
  purse.Save();
  m.GetGem = 0;
  auto& prefs = engine().prefs();
  // A stored count other than zero means a running mine to SetMine, so zero keeps the mine stopped
  // when it is next reloaded.
  prefs.setInt(kMineGemKey, 0);
  if (prefs.getInt(kFirstMineGetKey) == 0) prefs.setInt(kFirstMineGetKey, 1);
  if (MinerAni) MinerAni->setTrigger("End_Mine");
  PlayEffectSound(engine(), kCollectSound);
}

// Without a lobby in this build the screen stays where it is.
void Mine_Script::tolobby() {
  if (engine().hasScene("Lobby")) engine().loadScene("Lobby");
}

void Mine_TestOverlay::update(float) {
  const MineManager& m = MineManager::Instance();
  if (!Label_Text) return;
  Label_Text->text = std::string("GET GEM : ") + std::to_string(m.GetGem) + std::string("\n: ") +
                     std::to_string(m.StreamInterval) + "/" + std::to_string(m.GetInterval);
}

// Time for the missing gems less the seconds already gathered, rounded up. With 3 of 10 gems, 60
// seconds each and 12.5 gathered, 7 * 60 - 12.5 = 407.5 gives 408, which the board shows as 6:48.
// Extra seconds from taps cannot make it negative.
int Mine_Board::SecondsUntilFull(int gems, int cap, float interval, float stream) {
  if (gems >= cap) return 0;
  const float left = static_cast<float>(cap - gems) * interval - stream;
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void Mine_Board::start() {
  // Looked up once here, as update() needs the text on every frame while the mine is full.
  if (DataTableManager::instance) fullText_ = DataTableManager::instance->GetLanguageData(FullText);
}

void Mine_Board::update(float) {
  const MineManager& m = MineManager::Instance();
  const auto& lv = DataManager::Instance().gameData.UpgradeLv;
  auto set = [](ff::Label* l, std::string text) {
    // Assigns only a changed text, and lets a label be absent.
    if (l && l->text != text) l->text = std::move(text);
  };
  set(Label_SpeedLv, "LV." + std::to_string(lv[0]));
  set(Label_MaxLv, "LV." + std::to_string(lv[1]));
  set(Label_Interval, std::to_string(static_cast<int>(m.GetInterval)) + "s");
  set(Label_Cap, std::to_string(m.GetGem) + " / " + std::to_string(m.MaxGetGem));
  if (!Label_FullIn) return;
  // Three states follow: stopped shows dashes, full shows the stored text in red, and otherwise
  // the time left counts down. Each sets the colour again, so red does not linger after
  // collecting.
  if (!m.Mine_Active) {
    set(Label_FullIn, "--:--");
    Label_FullIn->color = ff::colors::white;
  } else if (m.GetGem >= m.MaxGetGem) {
    set(Label_FullIn, fullText_);
    Label_FullIn->color = ff::colors::red;
  } else {
    const int s = SecondsUntilFull(m.GetGem, m.MaxGetGem, m.GetInterval, m.StreamInterval);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    set(Label_FullIn, buf);
    Label_FullIn->color = ff::colors::white;
  }
}
