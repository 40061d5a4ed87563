// The game-data manager: the start-up decision, damaged stores, saves and the cloud copy.
#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "platform/game_services.hpp"
#include "platform/widgets.hpp"
#include "record/passphrase.hpp"
#include "record/record_fixture.hpp"
#include "record/record_limits.hpp"
#include "record/restore_points.hpp"

namespace {

using fftest::RecordFixture;
using fftest::SceneSetup;

TEST_F(RecordFixture, FirstLaunchInItsSceneCreatesAndStoresTheNewPlayer) {
  launch("RecordStart");
  ASSERT_TRUE(PrefVaultPro2::HasKey("gameData"));
  const GameData g = PrefVaultPro2::GetClass<GameData>("gameData");
  EXPECT_EQ(g, record());
  EXPECT_EQ(g.PotionHave, 2);
  EXPECT_EQ(g.SoulStone, 5);
  EXPECT_EQ(g.material.size(), 100u);
  // The new player's name is the device tag: the last twelve characters of the device id,
  // upper-cased, as GetVantoro12UUID makes it below.
  EXPECT_EQ(g.playerName, "A5B4C3D2E1F0");
  // 1 is the text column that LanguageIndex gives for Korean.
  EXPECT_EQ(store.getInt("Language"), 1);
  EXPECT_EQ(store.getInt("WideCam"), 1);
  for (int h = 0; h < 5; ++h) EXPECT_FLOAT_EQ(store.getFloat("POTION_USE_FLOAT_" + std::to_string(h)), 0.7f);
}

TEST_F(RecordFixture, FirstLaunchElsewhereStoresAndWritesNothing) {
  launch("RecordOther");
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(record(), GameData{});
}

TEST_F(RecordFixture, LaterLaunchesLoadTheRecordAndNeverRewriteTheSettings) {
  launch("RecordStart");
  record().gold = 777;
  ASSERT_TRUE(dm().SaveData());
  // None of these three values is what a first launch writes (1, 1 and 0.7), so a launch that
  // wrote the settings again would show in the checks below.
  store.setInt("Language", 9);
  store.setInt("WideCam", 0);
  store.setFloat("POTION_USE_FLOAT_2", 0.25f);
  const auto before = store.entries();

  // Japanese would pick column 2, so a language taken from the device again would replace the 9.
  device.language = "Japanese";
  launch("RecordStart");
  EXPECT_EQ(record().gold, 777);
  EXPECT_EQ(store.getInt("Language"), 9);
  EXPECT_EQ(store.getInt("WideCam"), 0);
  EXPECT_FLOAT_EQ(store.getFloat("POTION_USE_FLOAT_2"), 0.25f);
  EXPECT_EQ(store.entries().size(), before.size());
}

TEST(DataManagerLanguage, DeviceLanguagesPickTheirTextColumns) {
  // The last rows fix the fallback: an empty name gives 0, and so does "korean", because the match
  // is case-sensitive.
  const std::pair<const char*, int> cases[] = {
      {"English", 0},
      {"Korean", 1},
      {"Japanese", 2},
      {"Chinese", 3},
      {"ChineseSimplified", 3},
      {"ChineseTraditional", 3},
      {"Thai", 4},
      {"Indonesian", 5},
      {"Russian", 6},
      {"Vietnamese", 7},
      {"Portuguese", 8},
      {"German", 9},
      {"Turkish", 10},
      // No text column of their own: English, never the Thai or Indonesian one.
      {"French", 0},
      {"Spanish", 0},
      {"Italian", 0},
      {"", 0},
      {"korean", 0}};
  for (const auto& [language, index] : cases) EXPECT_EQ(DataManager::LanguageIndex(language), index) << language;
}

TEST_F(RecordFixture, DeviceTagIsTheLastTwelveCharactersUpperCased) {
  // An id shorter than twelve characters is used whole. The last id counts characters, not bytes:
  // the accented letter and the eleven after it make twelve characters but thirteen bytes in
  // UTF-8, so a cut by bytes would split that letter. It also keeps its case, as upper-casing
  // touches the ASCII letters alone.
  const std::pair<const char*, const char*> cases[] = {{"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "A5B4C3D2E1F0"},
                                                       {"abc", "ABC"},
                                                       {"", ""},
                                                       {"xx\u00e90123456789a", "\u00e90123456789A"}};
  launch("RecordOther");
  for (const auto& [id, tag] : cases) {
    // The id changes under a running manager, so the tag has to be worked out from the device at
    // each call and not remembered from the launch.
    engine->device().uniqueId = id;
    EXPECT_EQ(dm().GetVantoro12UUID(), tag) << id;
  }
}

TEST_F(RecordFixture, AnUndecodableRecordIsKeptAsideAndANewGameBegins) {
  const std::string garbage = "this is not a stored record";
  store.setString(slot.value, garbage);
  // A first launch would write the device's language here. The 6 has to survive, which tells a
  // damaged record apart from an empty store.
  store.setInt("Language", 6);
  launch("RecordStart");
  frames(30);  // the game runs on

  ASSERT_EQ(store.keptCopies().size(), 1u);
  EXPECT_EQ(kept(slot.value), garbage);
  EXPECT_EQ(record().PotionHave, 2);
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData"), record());
  // Storing the new player moves the text it replaces into the backup slot, so for now the garbage
  // is there as well as in the kept copy.
  EXPECT_EQ(store.getString(slot.backup), garbage);
  EXPECT_EQ(store.getInt("Language"), 6) << "a damaged record does not reset the settings";

  // Later saves never lose the damaged text.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(dm().SaveData());
  EXPECT_EQ(kept(slot.value), garbage);
}

TEST_F(RecordFixture, ADamagedRecordFallsBackToTheBackup) {
  launch("RecordStart");
  record().gold = 100;
  ASSERT_TRUE(dm().SaveData());
  // After this save the value holds 200 and the backup holds 100, so the gold read after the
  // damage tells which copy was used.
  record().gold = 200;
  ASSERT_TRUE(dm().SaveData());

  // One flipped character in the middle still deciphers to JSON with wrong numbers; only the
  // checksum notices.
  std::string value = stored();
  // An 'A' becomes 'B' and anything else becomes 'A', so the character differs whatever it was and
  // the length stays the same.
  value[value.size() / 2] = value[value.size() / 2] == 'A' ? 'B' : 'A';
  store.setString(slot.value, value);

  launch("RecordStart");
  EXPECT_EQ(record().gold, 100);
  EXPECT_EQ(kept(slot.value), value);
  // The launch also writes the backup's record back as the stored value, with a checksum that
  // matches it, so the next read does not need the backup again.
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").gold, 100);
  EXPECT_EQ(store.getString(slot.checksum), record::sha256Hex(stored()));
}

TEST_F(RecordFixture, BothCopiesDamagedKeepsBothAside) {
  store.setString(slot.value, "AAAA");
  // Neither text comes with a checksum, so both have to be found bad by failing to read.
  store.setString(slot.backup, "BBBB");
  launch("RecordOther");
  EXPECT_EQ(kept(slot.value), "AAAA");
  EXPECT_EQ(kept(slot.backup), "BBBB");
  EXPECT_EQ(record(), GameData{});
  EXPECT_EQ(store.getString(slot.value), "AAAA") << "outside its scene nothing new is stored";
}

TEST_F(RecordFixture, AStoreWrittenBeforeChecksumsIsReadAsItIs) {
  GameData g;
  g.gold = 42;
  {
    PrefVaultPro2::Scope vault;  // no engine runs yet
    PrefVaultPro2::Init(record::configuredPassphrase());
    // GetStringData makes the stored text without storing it. Writing it straight to the value key
    // leaves the checksum and backup keys absent, as in such an old store.
    store.setString(slot.value, PrefVaultPro2::GetStringData("gameData", g));
  }
  launch("RecordOther");
  EXPECT_EQ(record().gold, 42);
}

TEST_F(RecordFixture, LoadDataNeverReplacesTheRecordWithOneThatFailsToRead) {
  launch("RecordStart");
  record().gold = 5;
  ASSERT_TRUE(dm().SaveData());
  // This 6 is in memory alone. Reading 5 afterwards proves that LoadData took the stored record.
  record().gold = 6;
  EXPECT_TRUE(dm().LoadData());
  EXPECT_EQ(record().gold, 5);

  record().gold = 7;
  // The backup still holds the new player's record from the launch. LoadData does not fall back to
  // it as a launch does: it reports failure, leaves memory alone and keeps the bad text aside.
  store.setString(slot.value, "broken");
  EXPECT_FALSE(dm().LoadData());
  EXPECT_EQ(record().gold, 7);
  EXPECT_EQ(kept(slot.value), "broken");

  // With no record at all the answer is also false, and the record in memory stays as it was.
  PrefVaultPro2::DeleteKey("gameData");
  EXPECT_FALSE(dm().LoadData());
  EXPECT_EQ(record().gold, 7);
}

// A store whose disk fills up: "disk" is what reached it.
class FailingStore final : public ff::CachedStore {
 public:
  bool fail = false;
  std::map<std::string, std::string> disk;

 protected:
  void persist(std::span<const Write> writes, bool) override {
    // The throw comes before the first write is copied, so a failed batch leaves the disk map
    // wholly as it was, with no half-written record.
    if (fail) throw std::runtime_error("disk full");
    // The string part of each write is enough here, as the test reads back just the record's text.
    for (const Write& w : writes) disk[w.key] = w.s;
  }
};

TEST_F(RecordFixture, AFailedSaveIsReportedAndKeepsTheLastGoodRecord) {
  FailingStore failing;
  // The vault now points at the failing store and not at the fixture's, so the launch below
  // creates its player there.
  PrefVaultPro2::Scope vault(&failing);
  launch("RecordStart");
  const std::string good = failing.disk[slot.value];
  failing.fail = true;
  record().gold = 9;
  EXPECT_FALSE(dm().SaveData());
  EXPECT_EQ(failing.disk[slot.value], good);
  failing.fail = false;
  EXPECT_TRUE(dm().SaveData());
  // The text is taken from the disk map and not through the vault, because a cached store could
  // answer from memory with a value that was not persisted.
  EXPECT_EQ(PrefVaultPro2::GetClass_String<GameData>("gameData", failing.disk[slot.value]).gold, 9);
  game.stop();  // the game goes before the store it listens to
}

class FakeServices final : public ff::GameServices {
 public:
  bool signedIn = true, open = false;
  int opens = 0;
  std::vector<std::string> sent;
  bool IsLogined() const override { return signedIn; }
  std::string Get_User_Name() const override { return signedIn ? "Ann" : "Hero"; }
  void Check_Data_Opened() override {
    ++opens;
    // The slot counts as open as soon as it is asked for, so the next SaveData_Cloud call finds it
    // open and can send.
    open = true;
  }
  bool Check_Bool_Opend() const override { return open; }
  // The span does not own its bytes, so they are copied for the checks made after the call.
  void Save_Cloud(std::span<const std::uint8_t> bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  void Load_Cloud() override {}
};

TEST_F(RecordFixture, CloudSaveOpensTheSlotFirstAndThenSendsTheStoredText) {
  launch("RecordStart");
  FakeServices cloud;
  ff::setGameServices(&cloud);
  // The slot is still closed, so this call asks for it to be opened and sends nothing. The caller
  // has to save again to get the text across.
  dm().SaveData_Cloud();
  EXPECT_EQ(cloud.opens, 1);
  EXPECT_TRUE(cloud.sent.empty());
  dm().SaveData_Cloud();
  ASSERT_EQ(cloud.sent.size(), 1u);
  EXPECT_EQ(cloud.sent[0], stored());

  cloud.signedIn = false;
  dm().SaveData_Cloud();
  EXPECT_EQ(cloud.sent.size(), 1u);
  ff::setGameServices(nullptr);
  EXPECT_FALSE(ff::gameServices().IsLogined());
  EXPECT_EQ(ff::gameServices().Get_User_Name(), "Hero");
  dm().SaveData_Cloud();  // offline: nothing at all
}

TEST_F(RecordFixture, CloudLoad) {
  launch("RecordStart");
  record().gold = 1;
  ASSERT_TRUE(dm().SaveData());
  // Compared after all the refusals: a refused load may change neither the record in memory nor
  // any text in the store.
  const auto before = store.entries();

  GameData outOfRange;
  outOfRange.ClearStage = -1;  // the game would have to clamp it
  // Each refused load was asked to keep a restore point, as the options and the lobby ask.
  for (const std::string& refused :
       {std::string(), std::string("not a record"), PrefVaultPro2::GetStringData("gameData", outOfRange),
        std::string(record::kMaxStoredValue + 1, 'A')}) {
    // Asked anew before each load, since a request left standing by a refused load would make the
    // next ordinary save keep a point. The empty list further down shows that it is dropped.
    dm().KeepRestorePointWithNextSave();
    EXPECT_FALSE(dm().LoadData_Cloud(refused));
  }
  // The same rule as an import: gold past any earning, a level past the last one sold, tickets past their cap.
  for (const auto& edit : std::vector<std::function<void(GameData&)>>{[](GameData& g) { g.gold = 1e308; },
                                                                      [](GameData& g) { g.HeroLv[0] = INT_MAX; },
                                                                      [](GameData& g) { g.RaidTicket = INT_MAX; }}) {
    // Each record is a default one with a single field edited, so the refusal can come from that
    // field alone.
    GameData c;
    edit(c);
    EXPECT_FALSE(dm().LoadData_Cloud(PrefVaultPro2::GetStringData("gameData", c)));
  }
  EXPECT_EQ(record().gold, 1);
  ASSERT_EQ(store.entries().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(store.entries()[i].s, before[i].s);
  // The next ordinary save keeps no restore point for the loads that never happened.
  ASSERT_TRUE(dm().SaveData());
  EXPECT_TRUE(record::restorePoints(store, slot).empty());

  GameData cloud;
  cloud.gold = 50;
  dm().KeepRestorePointWithNextSave();
  EXPECT_TRUE(dm().LoadData_Cloud(PrefVaultPro2::GetStringData("gameData", cloud)));
  EXPECT_EQ(record().gold, 50);
  EXPECT_EQ(record::restorePoints(store, slot).size(), 1u);  // the applied load keeps the record it replaced
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").gold, 50);
}

TEST_F(RecordFixture, ThePassphraseIsASetting) {
  game.start();
  // The passphrase is set after the start and before the scene loads, because the manager reads or
  // creates the record while the scene loads.
  DataManager::SetPassphrase("another one");
  game.load("RecordStart");
  const std::string value = stored();
  PrefVaultPro2::Init(record::configuredPassphrase());
  EXPECT_THROW(PrefVaultPro2::GetClass<GameData>("gameData"), record::RecordError);
  PrefVaultPro2::Init("another one");
  EXPECT_EQ(PrefVaultPro2::GetClass<GameData>("gameData").SoulStone, 5);

  // The setting was this run's: the next one reads with the configured passphrase, finds the
  // record whole but enciphered under another, and stops without writing anything.
  const std::vector<ff::PrefStore::Entry> before = store.entries();
  // Damage would be kept aside and answered with a new game. A wrong passphrase stops the launch
  // instead, so the record is still there for the run that has the right one.
  EXPECT_THROW(launch("RecordStart"), record::PassphraseMismatch);
  game.stop();
  EXPECT_EQ(stored(), value);
  EXPECT_TRUE(store.keptCopies().empty());
  EXPECT_EQ(store.entries().size(), before.size());
  game.start();
  DataManager::SetPassphrase("another one");
  game.load("RecordStart");
  EXPECT_EQ(record().SoulStone, 5);
  EXPECT_EQ(dm().StartupDamage, DataManager::Damaged::None);
}

TEST_F(RecordFixture, TestModeOverlaySavesAndDeletes) {
  launch("RecordOther");
  EXPECT_EQ(engine->find("DataManager/Save"), nullptr);

  // The overlay is built at launch, so the flag has to be set before it.
  SceneSetup::testMode = true;
  launch("RecordOther");
  ASSERT_NE(engine->find("DataManager/Save"), nullptr);
  ASSERT_NE(engine->find("DataManager/Delete"), nullptr);
  const auto tap = [&](ff::Vec2 at) {
    // A frame runs after the press and another after the release, so the engine handles them as
    // separate steps.
    engine->pointerDown(at);
    frames(1);
    engine->pointerUp(at);
    frames(1);
  };
  tap({50, 50});
  EXPECT_TRUE(PrefVaultPro2::HasKey("gameData"));
  // A plain setting beside the record: the second tap has to empty the whole store, not just
  // remove the record.
  store.setInt("fps", 60);
  tap({ff::kRefWidth / 2 + 50, 25});
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(RecordFixture, TheManagerOutlivesSceneChangesAndASecondOneStaysInert) {
  launch("RecordStart");
  DataManager* first = &dm();
  record().gold = 3;
  // With the record gone, a second manager that ran the start-up decision would create and store a
  // new player, as a first launch in this scene does. The gold of 3 was not saved either, so it
  // survives only if the first manager keeps its record in memory.
  PrefVaultPro2::DeleteKey("gameData");
  engine->loadScene("RecordStart");  // places another manager
  frames(2);
  EXPECT_EQ(&dm(), first);
  EXPECT_EQ(record().gold, 3);
  EXPECT_FALSE(PrefVaultPro2::HasKey("gameData")) << "the second manager created no player";
}

}  // namespace
