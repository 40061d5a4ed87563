// The stored form: storage keys, cipher layers, and the slot with its checksum and backup.
#include "record/pref_vault.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/store/cached_store.hpp"
#include "record/game_data.hpp"
#include "record/passphrase.hpp"
#include "record/utf8.hpp"

namespace {

using record::RecordError;

class Vault : public ::testing::Test {
 protected:
  ff::MemoryStore store;
  PrefVaultPro2::Scope vault{&store};  // no engine runs here
  void SetUp() override { PrefVaultPro2::Init(record::kDefaultPassphrase); }
  const record::SlotKeys slot = record::slotKeys("gameData");
};

std::string u(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) {
    if (c == 0xFFFD)
      s += "\xEF\xBF\xBD";
    else
      s += static_cast<char>(c);
  }
  return s;
}

TEST(StorageKey, GameDataDecodesToSixteenCharactersWithANul) {
  const std::string expected =
      u({0x3E, 0x40, 0xFFFD, 0x4F, 0x65, 0x4B, 0x5D, 0xFFFD, 0x13, 0x54, 0x49, 0x00, 0xFFFD, 0x53, 0xFFFD, 0xFFFD});
  EXPECT_EQ(record::storageKey("gameData"), expected);
  EXPECT_EQ(record::toHex(record::storageKey("gameData")), "3e40efbfbd4f654b5defbfbd13544900efbfbd53efbfbdefbfbd");
}

TEST(StorageKey, OneReplacementPerMaximalIllFormedSubpart) {
  struct Case {
    std::string bytes, text;
  };
  const std::string R = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"\x80", R},
      {"\x80\x81", R + R},  // stray continuation bytes, one each
      {"\xE2\x82", R},      // a sequence cut short is one subpart
      {"\xE2\x82"
       "A",
       R + "A"},
      {"\xF0\x9F\x98", R},
      {"\xF0\x9F\x98"
       "A\xF0\x9F\x98\x80",
       R + "A\xF0\x9F\x98\x80"},
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF: the second byte already fails
      {"\xED\xA0\x80", R + R + R},          // a surrogate
      {"\xC0\xAF", R + R},                  // overlong
      {"\xE0\x80\x80", R + R + R},
      {"\xFF\xFE", R + R},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x90\x8D\x88", "\xC3\xA9\xE2\x82\xAC\xF0\x90\x8D\x88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(record::toHex(c.bytes));
    EXPECT_EQ(record::decodeUtf8Lossy(c.bytes), c.text);
    EXPECT_EQ(record::isValidUtf8(c.bytes), c.bytes == c.text);
  }
  // So the derivation is lossy: digests differing only in such bytes share one storage key.
  EXPECT_EQ(record::decodeUtf8Lossy("k\x80"), record::decodeUtf8Lossy("k\xBF"));
}

TEST_F(Vault, KnownStoredValues) {
  EXPECT_EQ(PrefVaultPro2::Encode(R"({"a":1})"), "1DkSSu1aWig=");
  EXPECT_EQ(PrefVaultPro2::Decode("1DkSSu1aWig="), R"({"a":1})");
  // Eight bytes of text already fill a block: a whole block of eight 0x08 follows.
  const std::string eight = R"({"a":12})";
  const std::string stored = PrefVaultPro2::Encode(eight);
  EXPECT_EQ(stored, "THyEmc/fu++uATFU/fYLZw==");
  const std::string cipher = record::base64Decode(stored);
  ASSERT_EQ(cipher.size(), 16u);
  // ECB enciphers blocks alone, so text + the padding block begins with the same two blocks.
  EXPECT_EQ(record::base64Decode(PrefVaultPro2::Encode(eight + std::string(8, '\x08'))).substr(0, 16), cipher);
  EXPECT_EQ(record::base64Decode(PrefVaultPro2::Encode("{}")).size(), 8u);
}

TEST_F(Vault, UndecodableValuesThrow) {
  const char* bad[] = {"",
                       "AAA",
                       "AA=A",
                       "A A=",
                       "AAAA====",
                       "1DkSSu1aWig",
                       "1DkSSu1aWig=\n",
                       "AAAAAAAAAAA=",
                       "1DkSSu1aWig=1DkSSu1aWig="};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(PrefVaultPro2::GetClass_String<GameData>("gameData", text), RecordError);
  }
  PrefVaultPro2::Init("another passphrase");
  EXPECT_THROW(PrefVaultPro2::Decode("1DkSSu1aWig="), RecordError);
  // Deciphers, but the text is no record.
  EXPECT_THROW(PrefVaultPro2::GetClass_String<GameData>("gameData", PrefVaultPro2::Encode("[1,2]")), RecordError);
  EXPECT_THROW(PrefVaultPro2::GetClass_String<GameData>("gameData", PrefVaultPro2::Encode(R"({"gold":"much"})")),
               RecordError);
}

// Base64 is read by our own decoder: every length and byte value reads back, and a text with
// anything but the alphabet and its final padding is refused, naming the first wrong byte.
TEST(Base64, EveryBytesReadBackAndOnlyTheAlphabetAndFinalPaddingAreRead) {
  std::string bytes;
  for (int n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(record::base64Decode(record::base64Encode(bytes)), bytes);
    bytes.push_back(static_cast<char>(n * 97 + 13));
  }
  const std::pair<const char*, const char*> refused[] = {{"AAA", "its length is not a multiple of 4"},
                                                         {"AA=A", "byte 2"},
                                                         {"A A=", "byte 1"},
                                                         {"AAAA====", "byte 4"},
                                                         {"====", "byte 0"},
                                                         {"AAAAAA-A", "byte 6"},
                                                         {"AAAA\nAAA", "byte 4"},
                                                         {"AAA\xff", "byte 3"},
                                                         {"QUJD=AAA", "byte 4"}};
  for (const auto& [text, why] : refused) {
    SCOPED_TRACE(text);
    try {
      record::base64Decode(text);
      ADD_FAILURE() << "read";
    } catch (const RecordError& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(record::base64Decode("QUJD"), "ABC");
  EXPECT_EQ(record::base64Decode("QUI="), "AB");
  EXPECT_EQ(record::base64Decode("QR=="), "A") << "the bits under the padding are not looked at";
  EXPECT_EQ(record::base64Decode(""), "");
}

TEST_F(Vault, NothingEnciphersBeforeInit) {
  PrefVaultPro2::Scope fresh;  // a state of its own, with no key yet
  EXPECT_THROW(PrefVaultPro2::Encode("{}"), std::logic_error);
  EXPECT_THROW(PrefVaultPro2::Decode("1DkSSu1aWig="), std::logic_error);
}

// The key and the store belong to one run: each engine starts without a key, and an open scope
// stands in front of the running engine until it closes.
TEST(VaultState, EachEngineHasItsOwnKeyAndAScopeStandsInFront) {
  ff::MemoryStore engineStore, scopeStore;
  ff::NullAudio audio;
  EXPECT_THROW(PrefVaultPro2::Encode("{}"), std::logic_error) << "no engine and no scope";
  {
    ff::Engine engine({&engineStore, &audio, {}, {}, 1});
    EXPECT_THROW(PrefVaultPro2::Encode("{}"), std::logic_error);
    PrefVaultPro2::Init(record::kDefaultPassphrase);
    const std::string underEngine = PrefVaultPro2::Encode("{}");
    {
      PrefVaultPro2::Scope scope(&scopeStore);
      EXPECT_THROW(PrefVaultPro2::Encode("{}"), std::logic_error) << "the scope has no key of its own yet";
      PrefVaultPro2::Init("another passphrase");
      EXPECT_NE(PrefVaultPro2::Encode("{}"), underEngine);
      PrefVaultPro2::SetClass("gameData", GameData{});
      EXPECT_TRUE(scopeStore.hasKey(record::storageKey("gameData")));
      EXPECT_FALSE(engineStore.hasKey(record::storageKey("gameData")));
    }
    EXPECT_EQ(PrefVaultPro2::Encode("{}"), underEngine) << "the engine's key is back";
    EXPECT_FALSE(PrefVaultPro2::HasKey("gameData"));
  }
  ff::Engine next({&engineStore, &audio, {}, {}, 1});
  EXPECT_THROW(PrefVaultPro2::Encode("{}"), std::logic_error) << "a new run starts without a key";
}

GameData oddRecord() {
  GameData g;
  g.UserName = "Hero";
  g.playerName = std::nullopt;
  g.gold = 1.5e300;
  g.gem = 12345.678;
  g.RaidTime = 0.7f;
  g.HeroLv = {1, 2, 3};            // shorter than a new record's
  g.Dungeon_Clear.resize(150, 4);  // longer
  g.scroll.clear();
  g.Sp_3_bool = {true, false, true, true, false};
  g.BuffTime[19] = -0.25f;
  g.material[99] = -7;
  g.WeaponLv[42] = 9;  // reserved members travel too
  return g;
}

TEST_F(Vault, RecordsReadBackMemberForMember) {
  const GameData g = oddRecord();
  PrefVaultPro2::SetClass("gameData", g);
  EXPECT_TRUE(PrefVaultPro2::HasKey("gameData"));
  const auto back = PrefVaultPro2::GetClass<GameData>("gameData");
  EXPECT_EQ(back, g);
  EXPECT_EQ(back.HeroLv.size(), 3u);
  EXPECT_EQ(back.Dungeon_Clear.size(), 150u);
  EXPECT_TRUE(back.scroll.empty());
  // The cloud copy is the text the store holds.
  const std::string text = PrefVaultPro2::GetStringData("gameData", g);
  EXPECT_EQ(text, store.getString(slot.value));
  EXPECT_EQ(PrefVaultPro2::GetClass_String<GameData>("any key", text), g);
}

TEST_F(Vault, MissingAndUnknownMembers) {
  // Written before most members existed, and by a later version with members of its own.
  const std::string old = PrefVaultPro2::Encode(R"({"gold":5,"HeroLv":[9,9,9,9,9,9],"Pets":{"a":[1]},"Future":[1,2]})");
  const GameData g = PrefVaultPro2::GetClass_String<GameData>("gameData", old);
  GameData expected;
  expected.gold = 5;
  expected.HeroLv.assign(6, 9);
  EXPECT_EQ(g, expected);
}

TEST_F(Vault, HasKeyDeleteKeyAndDeleteAll) {
  EXPECT_FALSE(PrefVaultPro2::HasKey("gameData"));
  PrefVaultPro2::SetClass("gameData", GameData{});
  store.setInt("Language", 3);
  EXPECT_TRUE(PrefVaultPro2::HasKey("gameData"));
  EXPECT_FALSE(PrefVaultPro2::HasKey("gameDatb"));
  PrefVaultPro2::DeleteKey("gameData");
  EXPECT_FALSE(PrefVaultPro2::HasKey("gameData"));
  EXPECT_FALSE(store.hasKey(slot.checksum));
  EXPECT_TRUE(store.hasKey("Language"));
  PrefVaultPro2::SetClass("gameData", GameData{});
  PrefVaultPro2::DeleteAll();
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(Vault, EverySaveKeepsThePreviousValueAndBothChecksums) {
  GameData g;
  g.gold = 1;
  PrefVaultPro2::SetClass("gameData", g);
  const std::string first = store.getString(slot.value);
  EXPECT_EQ(store.getString(slot.checksum), record::sha256Hex(first));
  EXPECT_FALSE(store.hasKey(slot.backup));

  EXPECT_EQ(store.getInt(slot.serial), 1);

  g.gold = 2;
  PrefVaultPro2::SetClass("gameData", g);
  const std::string second = store.getString(slot.value);
  EXPECT_EQ(store.getString(slot.backup), first);
  EXPECT_EQ(store.getInt(slot.serial), 2);
  EXPECT_EQ(store.getInt(slot.backupSerial), 1) << "the backup keeps its number";
  EXPECT_EQ(store.getString(slot.backupChecksum), record::sha256Hex(first));
  EXPECT_EQ(store.getString(slot.checksum), record::sha256Hex(second));

  // Saving the same record again keeps the older copy as the backup.
  PrefVaultPro2::SetClass("gameData", g);
  EXPECT_EQ(store.getString(slot.backup), first);

  // A value stored before checksums existed moves to the backup without one.
  store.setString(slot.value, first);
  store.deleteKey(slot.checksum);
  PrefVaultPro2::SetClass("gameData", g);
  EXPECT_EQ(store.getString(slot.backup), first);
  EXPECT_FALSE(store.hasKey(slot.backupChecksum));
  EXPECT_EQ(store.getString(slot.value), second);
}

TEST_F(Vault, RecordCopiesComeNewestFirstAndEachValueOnce) {
  auto text = [](const std::string& key, const std::string& value) {
    ff::PrefStore::Entry e;
    e.key = key;
    e.kind = ff::PrefStore::Kind::Text;
    e.s = value;
    return e;
  };
  const std::vector<ff::PrefStore::EarlierState> states{
      {"", {text(slot.value, "v3"), text(slot.checksum, "c3"), text(slot.backup, "v2")}},
      {"the file before", {text(slot.value, "v2"), text(slot.backup, "v1"), text("gameData.damaged.0123", "old")}},
  };
  const auto copies = record::recordCopies(states, slot);
  const std::vector<std::pair<std::string, std::string>> want{
      {"the record", "v3"},
      {"the record in the file before", "v2"},
      {"the save before it in the file before", "v1"},
      {"the copy kept aside as \"gameData.damaged.0123\"", "old"}};
  ASSERT_EQ(copies.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(copies[i].where, want[i].first);
    EXPECT_EQ(copies[i].copy.value, want[i].second);
  }
  EXPECT_EQ(copies[0].copy.checksum, "c3");
  EXPECT_FALSE(copies[1].copy.checksum) << "a copy without its checksum row is read unchecked";

  // Numbered copies come by their numbers: a backup written after an earlier state's record
  // goes before it.
  auto number = [](const std::string& key, std::int64_t n) {
    ff::PrefStore::Entry e;
    e.key = key;
    e.i = n;
    return e;
  };
  const std::vector<ff::PrefStore::EarlierState> numbered{
      {"", {text(slot.value, "v9"), number(slot.serial, 9), text(slot.backup, "v8"), number(slot.backupSerial, 8)}},
      {"the file before", {text(slot.value, "v5"), number(slot.serial, 5)}},
  };
  const auto ordered = record::recordCopies(numbered, slot);
  ASSERT_EQ(ordered.size(), 3u);
  EXPECT_EQ(ordered[1].copy.value, "v8");
  EXPECT_EQ(ordered[2].copy.value, "v5");
}

}  // namespace
