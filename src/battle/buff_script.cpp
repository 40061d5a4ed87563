/*
 * Turns purchases, offers and waiting times into writes on the per-slot clocks, then redraws the
 * panel from those same clocks. A write checks the clocks and the slot, sets the seconds and the
 * running flag together, then saves the purse and redraws. Drawing is split in two: SetUI swaps
 * buttons and locks, while SetUI_Stream refreshes times, icons, header chips and the red point,
 * and is the only part repeated on a timer. Nothing counts down here; the end of a buff arrives
 * through a callback registered in start and removed in onDestroy.
 */
#include "battle/buff_script.hpp"

#include <algorithm>

#include "battle/fx_calls.hpp"
#include "battle/reward_offers.hpp"
#include "record/data_stream_manager.hpp"
#include "record/purse.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {

DataStreamManager* clocks() { return DataStreamManager::instance; }

// Must pass before a slot is cast to size_t and used as an index: -1 would turn into a huge
// number.
bool validSlot(int slot) { return slot >= 0 && slot < Buff_Script::kSlots; }

// Fractions are dropped and negative times count as 0, so 59.9 shows as 59 seconds. Without the
// rules object the bare number of seconds is shown.
std::string timeText(float seconds) {
  auto* r = DataBaseScript::instance;
  const int s = static_cast<int>(std::max(0.0f, seconds));
  return r ? r->SecondToTime_3(s) : std::to_string(s);
}

}  // namespace

bool Buff_Script::IsBuffSlot(int slot) {
  return std::find(kBuffSlots.begin(), kBuffSlots.end(), slot) != kBuffSlots.end();
}

void Buff_Script::awake() { insntace = this; }

void Buff_Script::start() {
  // The text is looked up only when some label could show it and the scene has not set its own.
  const bool labels = std::any_of(Label_BUFF_TIME.begin(), Label_BUFF_TIME.end(), [](const ff::Label* l) { return l; });
  if (labels && Text_Off.empty() && DataTableManager::instance)
    Text_Off = "[b9aeb4]" + DataTableManager::instance->GetLanguageData(1012) + "[-]";  // dimmed
  // The time streams start before this (they are made with the scene's first objects), so the
  // record's times are in place.
  if (auto* t = clocks())
    t->OnBuffEnded(this, [this] {
      // An ended buff needs both halves: SetUI takes the lock away, SetUI_Stream updates the time,
      // chip and red point.
      SetUI();
      SetUI_Stream();
    });
  SetUI();
  SetUI_Stream();
}

void Buff_Script::onDestroy() {
  // The registered callback captures this object, so it has to go before the object does.
  if (auto* t = clocks()) t->RemoveBuffEnded(this);
  // Cleared only if it still points here, so a panel that has since taken the place keeps it.
  if (insntace == this) insntace = nullptr;
}

void Buff_Script::update(float dt) {
  Stream_Time += dt;
  if (Stream_Time < Time_Repeat) return;
  // The excess is dropped, not carried over: two frames of 0.3 s reach 0.6, redraw once and start
  // again from 0.
  Stream_Time = 0;
  SetUI_Stream();
}

// The running flag decides first: a stopped slot reports 0 whatever its clock holds.
float Buff_Script::SecondsLeft(int slot) const {
  auto* t = clocks();
  if (!t || !validSlot(slot) || !t->BuffBool[static_cast<std::size_t>(slot)]) return 0;
  return std::max(0.0f, t->TimeBuff[static_cast<std::size_t>(slot)]);
}

bool Buff_Script::Running(int slot) const {
  auto* t = clocks();
  return t && validSlot(slot) && t->BuffBool[static_cast<std::size_t>(slot)];
}

void Buff_Script::SetUI() {
  for (int i = 0; i < kSlots; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const bool on = Running(i);
    // This loop hides the button of every running slot, and the next one brings back those of the
    // real buffs, so their order matters. Running slot 5 shows only its lock; running slot 2 shows
    // both.
    show(BTN_BUFF[s], !on);
    show(BTN_BUFF_LOCK[s], on);
  }
  // A running buff can still be extended: its buttons stay, its lock overlay marks it running.
  for (int i : kBuffSlots) show(BTN_BUFF[static_cast<std::size_t>(i)], true);
  // Only the look changes: 99 gems dim the buttons to 0.7, but the purchase itself is refused in
  // tobuff_gem.
  const float a = Purse::Current().Amount(Coin::Gem) >= kGemPrice ? 1.0f : 0.7f;
  for (ff::Sprite* gem : Sprite_Alpha_Btn_Gem_Buff)
    if (gem) gem->alpha = a;
}

void Buff_Script::SetUI_Stream() {
  bool anyOff = false;
  float x = Header_Left;
  for (int i = 0; i < kSlots; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const bool on = Running(i);
    if (ff::Label* l = Label_BUFF_TIME[s]) {
      if (on) {
        GETSTRING_TIME = timeText(SecondsLeft(i));
        l->text = GETSTRING_TIME;
      } else {
        l->text = Text_Off;
      }
      // Only the buffs of their own call for attention: a waiting time is no reminder.
      if (!on && Sprite_Icon_Buff[s]) anyOff = true;
    }
    if (ff::Sprite* icon = Sprite_Icon_Buff[s]) icon->alpha = on ? 1.0f : 0.35f;
    if (ff::Object* chip = Header_Chip[s]) {
      show(chip, on);
      if (on) {
        chip->position.x = x;
        // Only a running slot with a chip moves the position on, so the row has no gaps. With left
        // 10 and step 50, running slots 1 and 9 sit at 10 and 60.
        x += Header_Step;
        if (Header_Time[s]) Header_Time[s]->text = timeText(SecondsLeft(i));
      }
    }
  }
  // Lit when a stopped slot has both a time label and an icon; without labels it stays off.
  RedPoint_On = anyOff;
  show(RedPoint_, RedPoint_On);
  show(RedPoint_inbtn, RedPoint_On);
  // Gems move with many things besides this panel; the gem buttons follow them here.
  const float a = Purse::Current().Amount(Coin::Gem) >= kGemPrice ? 1.0f : 0.7f;
  for (ff::Sprite* gem : Sprite_Alpha_Btn_Gem_Buff)
    if (gem) gem->alpha = a;
}

// Callers set the clocks first, since the redraw reads them. With `stream` false, the times wait
// for the next timed refresh.
void Buff_Script::saveAndDraw(bool stream) {
  Purse::Current().Save();
  SetUI();
  if (stream) SetUI_Stream();
}

void Buff_Script::BuffOn(int b) {
  auto* t = clocks();
  if (!t || !validSlot(b)) return;
  // An offer always gives a full day, whatever was left.
  t->TimeBuff[static_cast<std::size_t>(b)] = kOfferSeconds;
  t->BuffBool[static_cast<std::size_t>(b)] = true;
  saveAndDraw(true);
  fx::Sound(fx::sound::Gain);
}

void Buff_Script::BuffOn_Unlimit(int b) {
  auto* t = clocks();
  if (!t || !validSlot(b)) return;
  // Replaces the time left instead of adding to it: 60000 s is 16 h 40 min, 30000 s is 8 h 20 min.
  t->TimeBuff[static_cast<std::size_t>(b)] = b == 9 ? 60000.0f : 30000.0f;
  t->BuffBool[static_cast<std::size_t>(b)] = true;
  saveAndDraw(false);
  fx::Sound(fx::sound::Gain);
}

// Touches no clock; it only passes the slot to the offers, and does nothing when there are none.
void Buff_Script::tobuff(int b) {
  if (!validSlot(b)) return;
  if (auto* offers = OrbitAds_Corvalune::instance) offers->ViewViedeo_Buff(b);
}

void Buff_Script::tobuff_gem(int b) {
  auto* t = clocks();
  if (!t || !validSlot(b)) return;
  // Spending comes after the slot check, so a bad slot costs nothing, and a refused payment leaves
  // the clock untouched.
  if (!Purse::Current().Spend(Coin::Gem, kGemPrice)) return;
  const auto s = static_cast<std::size_t>(b);
  // Extends what is left, with a negative rest counted as 0: 300 s left becomes 1500 s.
  t->TimeBuff[s] = std::max(0.0f, t->TimeBuff[s]) + kGemSeconds;
  t->BuffBool[s] = true;
  saveAndDraw(true);
  fx::Sound(fx::sound::Gain);
}

// Adds a waiting time to what is left, so 120 s becomes 420 s, and plays no gain sound.
void Buff_Script::ViewAds(int n) {
  auto* t = clocks();
  if (!t || !validSlot(n)) return;
  const auto s = static_cast<std::size_t>(n);
  t->TimeBuff[s] = std::max(0.0f, t->TimeBuff[s]) + kWaitSeconds;
  t->BuffBool[s] = true;
  saveAndDraw(false);
  // The button's lock shows its time at once, not half a second later.
  SetUI_Stream();
}

// The table is static because the returned span only points at it and must outlive the call.
std::span<const ff::OpEntry> Buff_Script::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Buff_Script::tobuff>("tobuff"),
      ff::op<&Buff_Script::tobuff_gem>("tobuff_gem"),
      ff::op<&Buff_Script::BuffOn>("BuffOn"),
      ff::op<&Buff_Script::BuffOn_Unlimit>("BuffOn_Unlimit"),
      ff::op<&Buff_Script::ViewAds>("ViewAds"),
      ff::op<&Buff_Script::SetUI>("SetUI"),
      ff::op<&Buff_Script::SetUI_Stream>("SetUI_Stream"),
  };
  return table;
}
