// The purse over the player record, its caps, and the after-save list's order.
#include "record/purse.hpp"

#include <string>
#include <vector>

#include "record/record_fixture.hpp"
#include "support/test_purse.hpp"

namespace {

using fftest::RecordFixture;

TEST_F(RecordFixture, WithNoBattleThePurseIsTheRecordAndItsSaveStoresIt) {
  launch("RecordStart");
  Purse& p = Purse::Current();
  // Set on the record after the purse was fetched: both work on the same count, so 41 is one too
  // many and 40 spends it down to exactly 0.
  record().gem = 40;
  EXPECT_FALSE(p.Spend(Coin::Gem, 41));
  EXPECT_EQ(record().gem, 40) << "a refused purchase changes nothing";
  EXPECT_TRUE(p.Spend(Coin::Gem, 40));
  p.Amount(Count::RaidTicket) += 2;
  p.SetMaterial(3, 9);
  p.Save();
  const GameData stored = PrefVaultPro2::GetClass<GameData>("gameData");
  EXPECT_EQ(stored.gem, 0);
  EXPECT_EQ(stored.RaidTicket, 2);
  EXPECT_EQ(stored.Material_Armor[3], 9);
  EXPECT_EQ(p.Material(3), 9);
}

TEST_F(RecordFixture, TheCapsFollowTheMaxUpLevels) {
  launch("RecordStart");
  // k is the index in UpgradeLv that raises this count's cap. In these rows potions gain 3 a level
  // (20 at 0, 35 at 5), the other two gain 1 (2 at 0, 12 at 10).
  struct Case {
    Count count;
    int k, level, cap;
  } cases[] = {{Count::SoulStone, 0, 0, 5}, {Count::SoulStone, 0, 5, 10}, {Count::Potion, 1, 0, 20},
               {Count::Potion, 1, 5, 35},   {Count::RaidTicket, 2, 0, 2}, {Count::RaidTicket, 2, 10, 12}};
  for (const Case& c : cases) {
    record().UpgradeLv[static_cast<std::size_t>(c.k)] = c.level;
    EXPECT_EQ(Purse::Current().Cap(c.count), c.cap) << c.k << " at " << c.level;
  }
  // The array is now empty, so index 2 lies past its end and Cap has to cope with that.
  record().UpgradeLv = {};  // a record stored without the array reads as level 0
  EXPECT_EQ(Purse::Current().Cap(Count::RaidTicket), 2);
}

TEST_F(RecordFixture, AfterEverySaveTheStepsRunInTheirOrderUntilTheirOwnersLeave) {
  launch("RecordStart");
  std::vector<std::string> ran;
  int menu = 0, quests = 0;
  AfterSaveList& after = AfterSaveList::Current();
  // The three steps are added in the reverse of their running order, so the result shows that the
  // AfterSave value decides and not the order of adding.
  after.Add(AfterSave::UpgradeAlpha, &menu, [&] { ran.push_back("dim"); });
  after.Add(AfterSave::TicketCap, &quests, [&] { ran.push_back("cap"); });
  after.Add(AfterSave::MenuMarks, &menu, [&] {
    ran.push_back("marks");
    // A step may register another while the list runs; it runs from the next save on.
    if (ran.size() == 1) after.Add(AfterSave::FastQuests, &quests, [&] { ran.push_back("quests"); });
  });
  Purse::Current().Save();
  EXPECT_EQ(ran, (std::vector<std::string>{"marks", "cap", "dim"}));
  ran.clear();
  // One call drops both steps of this owner, marks and dim. The quests step added during the first
  // save stays, and runs ahead of cap although it was added later.
  after.Remove(&menu);
  fftest::TestPurse battle;
  fftest::LivePurse live(battle);
  Purse::Current().Save();
  EXPECT_EQ(ran, (std::vector<std::string>{"quests", "cap"})) << "a live block's save runs the same list";
  EXPECT_EQ(battle.saves, 1);
}

TEST_F(RecordFixture, EachRunStartsWithTheRecordsPurseAndAnEmptyList) {
  launch("RecordStart");
  fftest::TestPurse battle;
  // Set without the LivePurse guard, so only the new launch below can put the record's purse back.
  Purse::SetLive(&battle);
  int n = 0;
  AfterSaveList::Current().Add(AfterSave::MenuMarks, this, [&] { ++n; });
  launch("RecordStart");  // a new engine
  EXPECT_NE(&Purse::Current(), &battle);
  Purse::Current().Save();
  EXPECT_EQ(n, 0);
}

}  // namespace
