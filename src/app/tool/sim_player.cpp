/*
 * Plays the game by itself and tallies what that earns, spends and buys. In battle, battleSecond()
 * takes offers, claims quests, tends the mine and spends, then tries a rebirth, and only without
 * one a dungeon. Once dungeon() has entered a floor, bossFrame() fights it and notes a lost floor,
 * which dungeon() then avoids for a while. The game state is reached through shared instances such
 * as the purse and the record. The ledger learns earnings and spending only by comparing holdings
 * between calls of observe().
 */
#include "app/tool/sim_player.hpp"

#include <algorithm>
#include <cmath>

#include "activities/fast_quest.hpp"
#include "activities/mine_manager.hpp"
#include "activities/quest_script.hpp"
#include "battle/buff_script.hpp"
#include "battle/game_script.hpp"
#include "battle/plus_script.hpp"
#include "battle/reward_offers.hpp"
#include "boss/boss_skills.hpp"
#include "boss/dungeon_script.hpp"
#include "boss/gamescript_boss.hpp"
#include "boss/monster_script_bossmode.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "record/record_json.hpp"
#include "rules/data_base_script.hpp"
#include "screens/automation.hpp"
#include "screens/upgrade_purchases.hpp"

namespace ff::sim {

namespace {

// Read by the same index that holdings() fills, so the order must follow the resource constants; a
// swap would mislabel amounts in the JSON without an error.
constexpr const char* kResNames[kResources] = {"gold",     "gem",       "key",    "bone",  "honor",
                                               "material", "soulstone", "potion", "ticket"};
constexpr const char* kBoughtNames[kBoughtKinds] = {"hero_levels", "plus",   "specials",  "armor", "powerups",
                                                    "artifacts",   "maxups", "equipment", "buffs", "mine"};

DataBaseScript& R() { return *DataBaseScript::instance; }
GameData& rec() { return DataManager::Instance().gameData; }

std::array<double, kResources> holdings() {
  Purse& p = Purse::Current();
  std::array<double, kResources> h{};
  h[Gold] = p.Amount(Coin::Gold);
  h[Gem] = p.Amount(Coin::Gem);
  h[Key] = p.Amount(Coin::Key);
  h[Bone] = p.Amount(Coin::Bone);
  h[Honor] = p.Amount(Coin::Honer);
  // All thirty kinds go into one total, so a gain in one and an equal loss in another between two
  // observations cancel out.
  for (int i = 0; i < 30; ++i) h[Material] += p.Material(i);
  h[Soulstone] = p.Amount(Count::SoulStone);
  h[Potion] = p.Amount(Count::Potion);
  h[Ticket] = p.Amount(Count::RaidTicket);
  return h;
}

Bought kindOf(upgrades::Kind k) {
  switch (k) {
    case upgrades::Kind::PowerUp: return PowerUps;
    case upgrades::Kind::MaxUp: return MaxUps;
    case upgrades::Kind::Artifact: return Artifacts;
    case upgrades::Kind::ArmorRank: return Armor;
  }
  return PowerUps;
}

// False both when nothing is affordable and when the purchase is refused; the spending loops need
// that to come to an end.
bool buyCheapest(Coin coin, Ledger& l) {
  const auto o = upgrades::CheapestAffordable(coin);
  if (!o || !upgrades::Buy(*o)) return false;
  l.count(kindOf(o->kind));
  return true;
}

// Starts with a comma, so the JSON object in out must be open and already hold a member.
void appendArray(std::string& out, const char* name, const auto& values, const char* const* names, std::size_t n) {
  out += cat(",\"", name, "\":{");
  for (std::size_t i = 0; i < n; ++i) {
    out += cat(i ? "," : "", "\"", names[i], "\":");
    record::appendDouble(out, static_cast<double>(values[i]));
  }
  out += "}";
}

}  // namespace

// Ledger ----------------------------------------------------------------------------------------

void Ledger::observe(bool rebirth) {
  // The first call only sets the baseline. Gold seen at 100, 250 and 180 gives 150 earned and 70
  // spent. Only the net change between two calls shows: 50 gained and 30 paid in between count as
  // 20 earned.
  const auto now = holdings();
  if (primed_) {
    for (int i = 0; i < kResources; ++i) {
      const double d = now[static_cast<std::size_t>(i)] - last_[static_cast<std::size_t>(i)];
      // Gold that drops across a rebirth is lost, not spent, so it is left out; other resources
      // that drop there still count as spent.
      if (d > 0)
        earned[static_cast<std::size_t>(i)] += d;
      else if (d < 0 && !(rebirth && i == Gold))
        spent[static_cast<std::size_t>(i)] -= d;
    }
  }
  last_ = now;
  primed_ = true;
}

void Ledger::wave(double now, int w) {
  // Time 7300 falls in index 2, the third hour. Hours skipped on the way are filled with 0, and a
  // negative time counts as the first hour.
  const auto hour = static_cast<std::size_t>(std::max(0.0, now) / 3600.0);
  if (byHour_.size() <= hour) byHour_.resize(hour + 1, 0);
  byHour_[hour] = std::max(byHour_[hour], w);
  if (w > best_) {
    best_ = w;
    progress(now);
  }
}

void Ledger::progress(double now) {
  // Before the first rebirth no gap is measured, but the time of the last progress still moves on.
  if (firstRebirth_ >= 0) longestStall_ = std::max(longestStall_, now - lastProgress_);
  lastProgress_ = now;
}

void Ledger::rebirthAt(double now) {
  // Must come before firstRebirth_ is set: while that is negative, progress() does not count the
  // stretch leading up to the first rebirth as a stall.
  progress(now);
  if (firstRebirth_ < 0) firstRebirth_ = now;
}

void Ledger::appendJson(std::string& out, double seconds) const {
  appendArray(out, "earned", earned, kResNames, kResources);
  appendArray(out, "spent", spent, kResNames, kResources);
  appendArray(out, "bought", bought, kBoughtNames, kBoughtKinds);
  out += cat(",\"dungeons\":{\"entered\":", entered, ",\"cleared\":", cleared, ",\"swept\":", swept, "}");
  out += ",\"max_wave_by_hour\":[";
  // A started hour gets its own entry: 5400 seconds give two. Hours without a recorded wave are
  // written as 0.
  const auto hours = static_cast<std::size_t>(std::ceil(seconds / 3600.0));
  for (std::size_t h = 0; h < hours; ++h) out += cat(h ? "," : "", h < byHour_.size() ? byHour_[h] : 0);
  // The longest stretch after the first rebirth without a new best wave or a rebirth, the time
  // still running at the end included.
  double stall = longestStall_;
  if (firstRebirth_ >= 0) stall = std::max(stall, seconds - lastProgress_);
  out += "],\"longest_stall_seconds\":";
  // -1 marks a run without a rebirth, where no stall was measured.
  record::appendDouble(out, firstRebirth_ >= 0 ? stall : -1);
}

// The shared purchases ---------------------------------------------------------------------------

void BuyLevels(Game_Script& g, Ledger& l) { l.count(HeroLevels, automation::BuyLevels(g)); }

void SpendLasting(Ledger& l) {
  // Each round buys at most one of each sort and the loop ends with the first round that buys
  // nothing; the cap ends it in any case.
  for (int guard = 0; guard < 10000; ++guard) {
    bool bought = Plus_Script::Buy_Cheapest_Plus();
    if (bought) l.count(Plus);
    if (Plus_Script::Buy_Cheapest_Special()) {
      l.count(Specials);
      bought = true;
    }
    // The call stands left of the || so that it runs even when something was already bought; the
    // other way round it would be skipped.
    bought = buyCheapest(Coin::Bone, l) || bought;
    bought = buyCheapest(Coin::Gem, l) || bought;
    if (!bought) return;
  }
}

// The player --------------------------------------------------------------------------------------

namespace {

// Buff slots in the order the player keeps them on: bones, gold, skill charge, the second gold,
// chests that open themselves.
constexpr int kBuffSlots[] = {1, 0, 2, 3, 9};
constexpr double kBuffPrice = 100;

// The free offers that wait between takings, by the slot that holds the wait.
void takeOffer(int slot) {
  auto* o = OrbitAds_Corvalune::instance;
  if (!o) return;
  switch (slot) {
    case 4: o->ViewViedeo_gem(); break;
    case 5: o->ViewViedeo(); break;
    case 6: o->ViewViedeo_Potion(); break;
    case 7: o->view_soulstone(); break;
    case 8: o->ViewViedeo_Dstone(); break;
    default: break;
  }
}

// The cheapest equipment level a hero's material covers.
bool buyEquipment() {
  // Buys one level per call, for the first hero in order whose own material covers their cheapest
  // slot, even if a later hero's would cost less.
  const int top = R().MAX_ARMOR_LV;
  for (int h = 0; h < 5; ++h) {
    int best = -1, bestPrice = 0;
    for (int s = 0; s < upgrades::kEquipmentSlots; ++s) {
      const int lv = upgrades::EquipmentLevel(h, s);
      if (lv >= top) continue;
      const int price = R().Get_Price_Armor(lv);
      // On equal prices the lower slot stays chosen.
      if (best < 0 || price < bestPrice) best = s, bestPrice = price;
    }
    if (best >= 0 && Purse::Current().Material(h) >= bestPrice && upgrades::BuyEquipment(h, best)) return true;
  }
  return false;
}

}  // namespace

void Player::spend(Game_Script& g, Ledger& l) {
  // Levels are bought once, ahead of the loop; the rounds below handle the other currencies until
  // one buys nothing.
  BuyLevels(g, l);
  for (int guard = 0; guard < 10000; ++guard) {
    bool bought = false;
    // Keys: the cheaper of the next plus level and the next key artifact.
    int plusHero = 0;
    // Finds the lowest plus price only to compare it with the artifact's; Buy_Cheapest_Plus()
    // makes its own choice.
    for (int h = 1; h < 5; ++h)
      if (Plus_Script::PlusPrice(h) < Plus_Script::PlusPrice(plusHero)) plusHero = h;
    const auto art = upgrades::CheapestAffordable(Coin::Key);
    // The artifact must be strictly cheaper: at 30 against 40 it is bought, at 40 against 40 the
    // plus level is tried. With no affordable artifact the plus level is tried too.
    if (art && art->price < Plus_Script::PlusPrice(plusHero)) {
      if (upgrades::Buy(*art)) l.count(Artifacts), bought = true;
    } else if (Plus_Script::Buy_Cheapest_Plus()) {
      l.count(Plus), bought = true;
    }
    if (Plus_Script::Buy_Cheapest_Special()) l.count(Specials), bought = true;
    bought = buyCheapest(Coin::Bone, l) || bought;
    bought = buyCheapest(Coin::Gem, l) || bought;
    if (buyEquipment()) l.count(Equipment), bought = true;
    if (!bought) break;
  }
  // A buff that is off, with the gems left over after the upgrades they are saved for.
  if (auto* b = Buff_Script::insntace) {
    double reserve = 0;
    // Zero stands for no offer seen yet, so the result is the lowest price: offers of 300, 120 and
    // 200 leave 120. A buff then needs 220 gems in hand, or 100 when there are no offers.
    for (const auto& o : upgrades::Offers(Coin::Gem)) reserve = reserve > 0 ? std::min(reserve, o.price) : o.price;
    for (int slot : kBuffSlots)
      if (!b->Running(slot) && Purse::Current().Amount(Coin::Gem) >= kBuffPrice + reserve) {
        b->tobuff_gem(slot);
        l.count(Buffs);
      }
  }
}

void Player::offers() {
  auto* b = Buff_Script::insntace;
  if (!b) return;
  // Slots 4 to 8 are exactly the ones takeOffer() handles; a running slot means that offer is
  // still waiting.
  for (int slot = 4; slot <= 8; ++slot)
    if (!b->Running(slot)) takeOffer(slot);
}

void Player::quests() { automation::ClaimQuests(true); }

// The mine runs beside the battle; the player collects it when it is full and starts it again,
// and buys its upgrades with gold where the gem max-ups of the same levels sell no more.
void Player::mine(Ledger& l) {
  MineManager& m = MineManager::Instance();
  m.Mine_Active = true;
  PrefStore& prefs = Engine::current().prefs();
  if (m.GetGem >= m.MaxGetGem) {
    Purse& p = Purse::Current();
    if (m.GetGem < 100) p.Amount(Coin::Gem) += m.GetGem;
    p.Save();
    // The stored count is cleared along with the one in memory, so the two agree after the gems
    // are collected.
    m.GetGem = 0;
    prefs.setInt(kMineGemKey, 0);
    if (prefs.getInt(kFirstMineGetKey, 0) == 0) prefs.setInt(kFirstMineGetKey, 1);
  }
  for (int k = 0; k < 2; ++k) {
    const int lv = upgrades::MaxUpLevel(k);
    if (lv > 9 || lv < R().Get_MAXUP_MAXLV(k)) continue;
    // The price grows with the square of the level: 3850 gold at level 5 and 12250 at level 9, the
    // last level that passes the check above.
    const double price = 150.0 * lv * lv + 100;
    Purse& p = Purse::Current();
    if (!p.Spend(Coin::Gold, price)) continue;
    auto& levels = rec().UpgradeLv;
    // A record with too few entries is grown before it is indexed.
    if (levels.size() <= static_cast<std::size_t>(k)) levels.resize(static_cast<std::size_t>(k) + 1);
    levels[static_cast<std::size_t>(k)] += 1;
    p.Save();
    m.SetMine();
    l.count(Mine);
  }
}

bool Player::dungeon(double now, Ledger& l) {
  auto* d = Dungeon_Script::instance;
  Purse& p = Purse::Current();
  if (!d || p.Amount(Count::RaidTicket) <= 0 || rec().MAX_DUNGEON < R().NEED_DUNGEON_BTN) return false;
  // The next floor of the first type (taken in turn) not lost lately; else a sweep of the best
  // cleared floor of the next type that has one.
  constexpr double kRetryAfter = 1800;
  const int top = R().Max_Stage_Boss;
  // Starting from nextType_ 3, the types are tried in the order 3, 4, 0, 1, 2.
  for (int i = 0; i < 5; ++i) {
    const int t = (nextType_ + i) % 5;
    const int floor = upgrades::DungeonCleared(t) + 1;
    if (floor > top) continue;
    // Only the very floor that was lost is held back, for 1800 seconds; another floor of that type
    // may be entered at once.
    if (failedFloor_[static_cast<std::size_t>(t)] == floor &&
        now - failedAt_[static_cast<std::size_t>(t)] < kRetryAfter)
      continue;
    // A refused entry ends the attempt before any of the fight's fields change, so the same type
    // comes first next time.
    if (!d->enter_dungeon(t, floor)) return false;
    nextType_ = (t + 1) % 5;
    bossType_ = t;
    bossFloor_ = floor;
    // The -1 values make bossFrame() start its clock on its first frame and treat whatever state
    // it finds there as newly entered.
    bossSince_ = -1;
    lastBossState_ = -1;
    ++l.entered;
    return true;
  }
  // Reached only when every type is at its top floor or waiting after a loss. A sweep starts no
  // fight, so the result stays false.
  if (automation::SweepBest(nextType_)) ++l.swept;
  return false;
}

bool Player::rebirth(Game_Script& g, double now, Ledger& l) {
  if (!peak_.Passed(now)) return false;
  // Books the ordinary changes up to this moment, so that the observation after the rebirth leaves
  // out only the gold the rebirth itself took.
  l.observe();
  const bool reborn = automation::Rebirth(g);
  l.observe(true);
  return reborn;
}

void Player::rebirthAt(double now) { peak_.RunStarted(now); }

bool Player::battleSecond(Game_Script& g, double now, Ledger& l) {
  offers();
  quests();
  mine(l);
  spend(g, l);
  // True tells the caller that a rebirth happened or a dungeon was entered. Spending comes first,
  // while the gold is still there to use.
  if (rebirth(g, now, l)) return true;
  return dungeon(now, l);
}

void Player::bossFrame(double now, Ledger& l) {
  Gamescript_Boss* g = Gamescript_Boss::instance;
  if (!g) return;
  // The time limit below runs from here: a fight first seen at 100 is given up once now passes
  // 1000.
  if (bossSince_ < 0) bossSince_ = now;
  const int state = g->Game_State;
  const bool entered = state != lastBossState_;
  lastBossState_ = state;
  // Heroes are tended at most every half second, but one pass may help several of them.
  if (state == boss_state::Fighting && now - lastPotion_ >= 0.5) {
    lastPotion_ = now;
    for (int h = 0; h < 5; ++h) {
      auto* m = g->Hero(h);
      if (!m) continue;
      if (m->Death_Bool) {
        // The stock is read again for each fallen hero, so reviving stops when the stones run out.
        // A fallen hero is never given a potion.
        if (g->SoulStone > 0) {
          g->Recovery_Hero(h);
          g->recoveryend();
        }
        continue;
      }
      if (g->POTION > 0 && m->HP < kPotionBelow * m->MaxHP)
        if (auto* p = Potion_Boss_Script::instance) p->eat_potion(h);
    }
  }
  // Acting only on the frame that enters the screen counts a clear once, however many frames the
  // screen stays up.
  if (state == boss_state::ClearScreen && entered) {
    ++l.cleared;
    g->to2x();
    g->toexit();
  } else if (state == boss_state::FailScreen && entered) {
    // The floor and time kept here are what dungeon() checks before it tries this type again.
    failedFloor_[static_cast<std::size_t>(bossType_)] = bossFloor_;
    failedAt_[static_cast<std::size_t>(bossType_)] = now;
    g->toexit();
  } else if (state == boss_state::Fighting && now - bossSince_ > 900) {
    // A fight that does not end: given up like a lost one.
    failedFloor_[static_cast<std::size_t>(bossType_)] = bossFloor_;
    failedAt_[static_cast<std::size_t>(bossType_)] = now;
    g->toexit_save();
  }
}

}  // namespace ff::sim
