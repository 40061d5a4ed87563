/*
 * Turns a reward offer into its grant. An ask hands the offer's type and key to the dispatcher,
 * which writes both to the preferences, checks that the offer can be granted, counts it and then
 * calls the matching grant on the offers component. Both components must have woken first: without
 * the dispatcher an ask does nothing, and without the offers component nothing is counted or
 * granted. The grants for the two doublings come from a table kept per engine, filled from
 * outside.
 */
#include "battle/reward_offers.hpp"

#include <map>

#include "battle/battle_menu.hpp"
#include "battle/buff_script.hpp"
#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/potion_script.hpp"
#include "battle/tracking_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

// The grants registered by the screens above the battle, for one run.
struct Grants {
  // Keyed by offer type. An empty function is never stored, so an absent entry is the one sign
  // that nobody grants that type.
  std::map<int, FullAD_Ingame::Grant> byType;
};
Grants& grants() { return ff::Engine::current().context<Grants>(); }

ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }

void gainSound() { fx::Sound(fx::sound::Gain); }

// A waiting time on a buff slot after an offer: its button stays locked while it runs.
void wait(int slot) {
  // The slot is not the offer type: gems wait on slot 4, gold on 5, potions on 6, soul stones on 7
  // and raid tickets on 8.
  if (auto* b = Buff_Script::insntace) b->ViewAds(slot);
}

// Seven types are granted by code in this file and pass at once. The two doublings pass only while
// a function is registered for them, and an unknown number such as 9 is refused.
bool hasGrant(int type) {
  switch (type) {
    case FullAD_Ingame::SoulStone:
    case FullAD_Ingame::Gold:
    case FullAD_Ingame::Gem:
    case FullAD_Ingame::Buff:
    case FullAD_Ingame::Potion:
    case FullAD_Ingame::RaidTicket:
    case FullAD_Ingame::Rebirth: return true;
    case FullAD_Ingame::BossDouble:
    case FullAD_Ingame::QuestDouble: return static_cast<bool>(FullAD_Ingame::GrantOf(type));
    default: return false;
  }
}

}  // namespace

// The dispatcher --------------------------------------------------------------------------------------

void FullAD_Ingame::Show_Video_Ads_Admob(int type, int key) {
  // Both writes must come before the call below, which passes on the type alone: the key is read
  // back from the preferences. For quest 3 they store 10 and 3, and the quest grant then receives
  // 3.
  prefs().setInt("ADMOB_REWARD_TYPE", type);
  prefs().setInt("ADMOB_REWARD_KEY", key);
  // Nothing is shown in the offer's place: it is granted as it is taken.
  Video_End_Admob(type);
}

void FullAD_Ingame::Video_End_Admob(int type) {
  const int key = prefs().getInt("ADMOB_REWARD_KEY");
  auto* offers = OrbitAds_Corvalune::instance;
  // A grant whose screen is not there (the boss doubling outside its scene) is no offer taken.
  if (!offers || !hasGrant(type)) return;
  TrackingManager::TRK_ADS_VIEW();
  // A reference into the purse, so the assignment changes the record itself. Counting comes before
  // the grant, so a grant that saves the purse saves the new count too.
  int& taken = Purse::Current().Amount(Count::ViewVideo);
  taken = rules::add(taken, 1);
  switch (type) {
    case SoulStone: offers->view_soulstone_end(); break;
    case Gold: offers->ViewViedeo_end(); break;
    case Gem: offers->ViewViedeo_gem_end(); break;
    case Buff: offers->ViewViedeo_Buff_end(key); break;
    case Potion: offers->ViewViedeo_Potion_end(); break;
    case RaidTicket: offers->ViewViedeo_Dstone_end(); break;
    case Rebirth: offers->ViewViedeo_Key_end(); break;
    case BossDouble: offers->ViewViedeo_2x_boss_end(); break;
    case QuestDouble: offers->ViewViedeo_Quest_end(key); break;
    default: break;
  }
}

// A second function for the same type replaces the first.
void FullAD_Ingame::SetGrant(int type, Grant grant) {
  auto& table = grants().byType;
  if (grant)
    table[type] = std::move(grant);
  else
    table.erase(type);
}

// Returns a copy, so a grant may remove or replace its own entry while it runs.
FullAD_Ingame::Grant FullAD_Ingame::GrantOf(int type) {
  const auto& table = grants().byType;
  const auto it = table.find(type);
  return it == table.end() ? Grant{} : it->second;
}

void FullAD_Ingame::awake() { instance = this; }
void FullAD_Ingame::onDestroy() {
  // Clears the pointer only if it is still this component; one that woke later and took the place
  // keeps it.
  if (instance == this) instance = nullptr;
}

// The asks --------------------------------------------------------------------------------------------

namespace {
// The default key of 0 overwrites the one noted before, so an offer without a key does not inherit
// an earlier buff slot or quest.
void ask(int type, int key = 0) {
  if (auto* d = FullAD_Ingame::instance) d->Show_Video_Ads_Admob(type, key);
}
}  // namespace

void OrbitAds_Corvalune::view_soulstone() { ask(FullAD_Ingame::SoulStone); }
void OrbitAds_Corvalune::ViewViedeo() { ask(FullAD_Ingame::Gold); }
void OrbitAds_Corvalune::ViewViedeo_gem() { ask(FullAD_Ingame::Gem); }
void OrbitAds_Corvalune::ViewViedeo_Buff(int slot) { ask(FullAD_Ingame::Buff, slot); }
void OrbitAds_Corvalune::ViewViedeo_Potion() { ask(FullAD_Ingame::Potion); }
void OrbitAds_Corvalune::ViewViedeo_Dstone() { ask(FullAD_Ingame::RaidTicket); }
void OrbitAds_Corvalune::ViewViedeo_Key() { ask(FullAD_Ingame::Rebirth); }
void OrbitAds_Corvalune::ViewViedeo_2x_boss() { ask(FullAD_Ingame::BossDouble); }
void OrbitAds_Corvalune::ViewViedeo_Quest(int quest) { ask(FullAD_Ingame::QuestDouble, quest); }

// The grants ------------------------------------------------------------------------------------------

void OrbitAds_Corvalune::view_soulstone_end() {
  // Through the menu when there is one: the cap, the save, the sound and the offers redrawn.
  if (Battle_Menu* m = Battle_Menu::Current()) {
    m->GainSoulStones(3);
  } else {
    Purse& p = Purse::Current();
    int& stones = p.Amount(Count::SoulStone);
    // With 98 stones and a cap of 100, the 3 new ones make 101 and the purse keeps 100.
    stones = std::min(rules::add(stones, 3), p.Cap(Count::SoulStone));
    p.Save();
    gainSound();
  }
  wait(7);
}

void OrbitAds_Corvalune::ViewViedeo_end() {
  auto* r = DataBaseScript::instance;
  // The same figure goes to the purse and to the message, so the player reads what was added. With
  // no data base it is 0.
  const double n = r ? static_cast<double>(r->GetGold_OrbitAds()) : 0;
  Purse& p = Purse::Current();
  p.Amount(Coin::Gold) += n;
  p.Save();
  gainSound();
  if (auto* e = EffectManager::instance) e->Popup_Msg_GetGold(n);
  wait(5);
}

void OrbitAds_Corvalune::ViewViedeo_gem_end() {
  if (auto* g = Game_Script::instance) {
    // A running stage battle takes the gems itself; otherwise they go straight into the purse,
    // which is then saved here.
    g->GetGem_InGame(10);
  } else {
    Purse& p = Purse::Current();
    p.Amount(Coin::Gem) += 10;
    p.Save();
  }
  gainSound();
  if (auto* e = EffectManager::instance) e->Popup_Msg_GetGem(10);
  wait(4);
}

void OrbitAds_Corvalune::ViewViedeo_Buff_end(int slot) {
  gainSound();
  // The slot comes from the noted key. No waiting time is started here, unlike for the gold, gem,
  // stone, potion and ticket offers.
  if (auto* b = Buff_Script::insntace) b->BuffOn(slot);
}

void OrbitAds_Corvalune::ViewViedeo_Potion_end() {
  gainSound();
  if (auto* p = Potion_Script::instance) p->GetPotion(5);
  wait(6);
}

void OrbitAds_Corvalune::ViewViedeo_Dstone_end() {
  gainSound();
  wait(8);
  if (auto* g = Game_Script::instance) g->GetRaid_Ticket(1);
}

void OrbitAds_Corvalune::ViewViedeo_Key_end() {
  gainSound();
  if (auto* g = Game_Script::instance) g->rebirth_orbitads();
}

void OrbitAds_Corvalune::ViewViedeo_2x_boss_end() {
  gainSound();
  // The boss grant has no use for a key and is handed 0, whatever key was noted.
  if (auto grant = FullAD_Ingame::GrantOf(FullAD_Ingame::BossDouble)) grant(0);
}

void OrbitAds_Corvalune::ViewViedeo_Quest_end(int quest) {
  gainSound();
  // The quest number is passed on, so one registered function can serve every quest.
  if (auto grant = FullAD_Ingame::GrantOf(FullAD_Ingame::QuestDouble)) grant(quest);
}

void OrbitAds_Corvalune::awake() { instance = this; }
void OrbitAds_Corvalune::onDestroy() {
  if (instance == this) instance = nullptr;
}

std::span<const ff::OpEntry> OrbitAds_Corvalune::ops() const {
  // Static, because the returned span only points at the table and must outlive the call.
  static constexpr ff::OpEntry table[] = {
      ff::op<&OrbitAds_Corvalune::view_soulstone>("view_soulstone"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo>("ViewViedeo"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_gem>("ViewViedeo_gem"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_Buff>("ViewViedeo_Buff"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_Potion>("ViewViedeo_Potion"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_Dstone>("ViewViedeo_Dstone"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_Key>("ViewViedeo_Key"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_2x_boss>("ViewViedeo_2x_boss"),
      ff::op<&OrbitAds_Corvalune::ViewViedeo_Quest>("ViewViedeo_Quest"),
  };
  return table;
}
