#include "boss/dungeon_script.hpp"

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/potion_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/data_stream_manager.hpp"
#include "record/purse.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {
ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }
}  // namespace

void Dungeon_Script::awake() {
  instance = this;
  // A save may come with a changed cap, so it is read again then. The entry is registered under
  // this pointer and must be removed in onDestroy, or it would call a destroyed component.
  AfterSaveList::Current().Add(AfterSave::TicketCap, this, [this] { Set_Max_Ticket(); });
}

void Dungeon_Script::onDestroy() {
  AfterSaveList::Current().Remove(this);
  if (instance == this) instance = nullptr;
}

void Dungeon_Script::start() {
  Set_Max_Ticket();
  SetUI();
  if (CheckCutShort) tellCutShort();
}

// A fight paid for and never ended (the game was closed or killed in it) was left early: the
// mark goes, and the player hears once that its ticket is used.
void Dungeon_Script::tellCutShort() {
  ff::PrefStore& p = prefs();
  if (!p.hasKey(boss_pref::Pending)) return;
  const bool cut = p.getInt(boss_pref::Pending) != 0;
  p.deleteKey(boss_pref::Pending);
  if (!cut) return;
  std::string text = "The dungeon fight was cut short; its ticket is used.";
  if (auto* t = DataTableManager::instance; t && t->refLanguage.count(kCutShortText)) {
    if (const std::string& s = t->GetLanguageData(kCutShortText); !s.empty()) text = s;
  }
  ff::log::warn("The dungeon fight was cut short; its ticket is used.");
  if (auto* m = EffectManager::instance) m->SystemMessage(text, fx::message::Notice);
}

void Dungeon_Script::update(float) {
  // Without a TabOpen function the labels are refreshed every frame.
  if (!TabOpen || TabOpen()) SetUI();
}

void Dungeon_Script::Set_Max_Ticket() { Max_Ticket = Purse::Current().Cap(Count::RaidTicket); }

void Dungeon_Script::SetUI() {
  const float t = DataStreamManager::instance ? DataStreamManager::instance->Time_raid_T : 0.0f;
  TimeLast = static_cast<int>(t);
  std::string ticket = std::to_string(Purse::Current().Amount(Count::RaidTicket)) + " / " + std::to_string(Max_Ticket);
  // The count and cap share one text, so a change of either updates the label and the buy button,
  // and an unchanged frame does neither.
  if (ticket != shownTicket_) {
    if (Label_Ticket) Label_Ticket->setText(ticket);
    shownTicket_ = std::move(ticket);
    // The tab's ticket-for-gems button gives way to its "MAX" plate at the cap, and back.
    if (Potion_Script::instance) Potion_Script::instance->CheckBuyBtn();
  }
  if (Label_Ticket_Time && DataBaseScript::instance) {
    std::string time = DataBaseScript::instance->SecondToTime(TimeLast);
    if (time != shownTime_) Label_Ticket_Time->setText(shownTime_ = std::move(time));
  }
}

void Dungeon_Script::SetUI_Invens() {
  if (RefreshRows) RefreshRows();
}

bool Dungeon_Script::enter_dungeon(int mode, int stage) {
  Purse& p = Purse::Current();
  int& tickets = p.Amount(Count::RaidTicket);
  if (tickets <= 0) return false;
  // The choice, the mark of a fight under way and the spent ticket land in one save.
  using W = ff::PrefStore::Write;
  DataManager& dm = DataManager::Instance();
  dm.WriteWithNextSave(W::integer(boss_pref::Type, mode));
  dm.WriteWithNextSave(W::integer(boss_pref::Number, stage));
  dm.WriteWithNextSave(W::integer(boss_pref::Pending, 1));
  tickets -= 1;
  p.Save();
  engine().loadScene("Loading_toboss");
  return true;
}

void Dungeon_Script::enterByType(int mode, int stage) {
  // Tested here as well as in enter_dungeon, so that a tap without a ticket makes no click sound.
  if (Purse::Current().Amount(Count::RaidTicket) <= 0) return;
  fx::Sound(fx::sound::Click);
  enter_dungeon(mode, stage);
}

bool Dungeon_Script::enter_dungeon_pass(int mode, int stage) {
  Purse& p = Purse::Current();
  // The checks come before any change, so a refused sweep costs no ticket.
  if (stage < 1 || p.Amount(Count::RaidTicket) <= 0 || !DataBaseScript::instance) return false;
  // A sweep pays the dungeon type's material, once; a fought clear pays the stage's kind twice.
  const int amount = DataBaseScript::instance->Get_Drop_Armor_Ruby_By_Boss(mode, stage)[1];
  // Ticket and material change together before the single save below, so the record never stores
  // one without the other.
  p.Amount(Count::RaidTicket) -= 1;
  p.SetMaterial(mode, p.Material(mode) + amount);
  p.Save();
  SetUI_Invens();
  SetUI();
  if (auto* m = EffectManager::instance) m->POPUP_SYSMSG_ARMOR_MATERIAL(mode, amount);
  return true;
}

std::span<const ff::OpEntry> Dungeon_Script::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Dungeon_Script::enter_d_1>("enter_d_1"), ff::op<&Dungeon_Script::enter_d_2>("enter_d_2"),
      ff::op<&Dungeon_Script::enter_d_3>("enter_d_3"), ff::op<&Dungeon_Script::enter_d_4>("enter_d_4"),
      ff::op<&Dungeon_Script::enter_d_5>("enter_d_5"), ff::op<&Dungeon_Script::SetUI>("SetUI"),
  };
  return table;
}
