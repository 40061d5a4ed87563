// The memo of cipher blocks: every value it helps make or read is the one the plain cipher
// makes or reads, whatever it held before, and it never holds more pairs than its bound.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "platform/store/cached_store.hpp"
#include "record/game_data.hpp"
#include "record/passphrase.hpp"
#include "record/pref_vault.hpp"

namespace {

using record::RecordError;

// What the plain cipher says of a text: its output, or that it throws RecordError.
std::string plainDecrypt(const record::Digest16& key, std::string_view cipher) {
  try {
    return record::tdesDecrypt(key, cipher);
  } catch (const RecordError&) {
    return "<throws>";
  }
}
std::string memoDecrypt(record::TdesMemo& memo, const record::Digest16& key, std::string_view cipher) {
  try {
    return memo.decrypt(key, cipher);
  } catch (const RecordError&) {
    return "<throws>";
  }
}

// A long game: hundreds of saves of a record that changes as a battle changes it (values that
// grow a digit and shift every block after them, arrays that grow, a name that changes, counters
// that make new blocks every save), the passphrase changed halfway. Each stored value is the one
// a full encryption makes, the backup deciphers to the save before, and the memo fills up and
// stays within its bound.
TEST(CipherMemo, ALongRunOfSavesStoresWhatAFullEncryptionStores) {
  ff::MemoryStore store;
  PrefVaultPro2::Scope vault(&store);
  const record::SlotKeys slot = record::slotKeys("gameData");
  std::mt19937 rng(14);
  GameData g;
  g.UserName = "Player";
  std::string previousJson;
  std::string passphrase(record::kDefaultPassphrase);
  PrefVaultPro2::Init(passphrase);
  for (int save = 0; save < 600; ++save) {
    if (save == 300) {
      passphrase = "a passphrase of the player's own";
      PrefVaultPro2::Init(passphrase);
    }
    g.gold = g.gold * 1.07 + static_cast<double>(rng() % 1000);
    g.MAX_KILLMONSTER += static_cast<int>(rng() % 50);
    g.HeroLv[rng() % 5] += 1;
    if (save % 13 == 0) g.Dungeon_Clear.push_back(save);
    if (save % 7 == 0) *g.UserName += "x";
    if (save % 5 == 0) g.BuffTime[rng() % 20] = static_cast<float>(rng() % 100000) / 7.0f;
    for (auto& v : g.Fast_Quest_Now_Value) v = static_cast<int>(rng() % 1000000);  // new blocks every save
    PrefVaultPro2::SetClass("gameData", g);

    const std::string json = record::toJson(g);
    const record::Digest16 key = record::md5(passphrase);
    SCOPED_TRACE("save " + std::to_string(save));
    ASSERT_EQ(store.getString(slot.value), PrefVaultPro2::Encode(key, json)) << "the stored value, byte for byte";
    ASSERT_EQ(PrefVaultPro2::Decode(store.getString(slot.value)), json);
    if (!previousJson.empty() && save != 300) {
      ASSERT_EQ(PrefVaultPro2::Decode(store.getString(slot.backup)), previousJson);
    }
    ASSERT_LE(PrefVaultPro2::state().memo.size(), PrefVaultPro2::state().memo.capacity());
    previousJson = json;
  }
  EXPECT_EQ(PrefVaultPro2::state().memo.capacity(), record::TdesMemo::kCapacity);
  EXPECT_EQ(PrefVaultPro2::state().memo.size(), record::TdesMemo::kCapacity) << "full, so it evicted on the way";
}

// A memo far smaller than what goes through it, so it evicts on nearly every call: blocks drawn
// from a small pool repeat, within one text and between texts, in both directions, under two
// keys taken in turn. Texts that do not decrypt throw as they do without the memo.
TEST(CipherMemo, ASmallMemoEvictingAllTheTimeAgreesWithThePlainCipher) {
  const record::Digest16 keys[] = {record::md5("first"), record::md5("second")};
  std::mt19937 rng(7);
  std::vector<std::string> pool;
  for (int i = 0; i < 40; ++i) {
    std::string block(8, '\0');
    for (char& c : block) c = static_cast<char>(rng());
    pool.push_back(block);
  }
  for (std::size_t capacity : {1u, 3u, 16u, 64u}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    record::TdesMemo memo(capacity);
    for (int round = 0; round < 400; ++round) {
      const record::Digest16& key = keys[(round / 50) % 2];
      std::string text;
      const int blocks = static_cast<int>(rng() % 12);
      for (int b = 0; b < blocks; ++b) text += pool[rng() % pool.size()];
      text.resize(text.size() - (text.empty() ? 0 : rng() % 8));  // every padding length
      const std::string cipher = record::tdesEncrypt(key, text);
      ASSERT_EQ(memo.encrypt(key, text), cipher);
      ASSERT_EQ(memo.decrypt(key, cipher), text);
      // Blocks of the pool as a cipher text: they decipher to anything, padding good or bad.
      std::string other;
      for (int b = 0; b <= blocks; ++b) other += pool[rng() % pool.size()];
      ASSERT_EQ(memoDecrypt(memo, key, other), plainDecrypt(key, other));
      ASSERT_LE(memo.size(), capacity);
    }
    EXPECT_EQ(memo.size(), capacity);
  }
}

// What the memo spares: the blocks a save shares with those before it, and of the pairs held,
// the least recently used go first.
TEST(CipherMemo, OnlyBlocksNotMetLatelyGoThroughTheCipher) {
  const record::Digest16 key = record::md5(record::kDefaultPassphrase);
  record::TdesMemo memo(4);
  auto block = [](char c) { return std::string(8, c); };
  EXPECT_EQ(memo.encrypt(key, block('a') + block('b') + block('c')),
            record::tdesEncrypt(key, block('a') + block('b') + block('c')));
  EXPECT_EQ(memo.misses(), 4u) << "three blocks and the padding";
  memo.encrypt(key, block('a'));  // every block held: a is the newest now, b the oldest
  EXPECT_EQ(memo.misses(), 4u);
  memo.encrypt(key, block('d'));  // d is new and takes b's place
  EXPECT_EQ(memo.misses(), 5u);
  EXPECT_EQ(memo.size(), 4u);
  memo.encrypt(key, block('a') + block('c'));
  EXPECT_EQ(memo.misses(), 5u);
  memo.decrypt(key, record::tdesEncrypt(key, block('b')));
  EXPECT_EQ(memo.misses(), 6u) << "b was let go, either way";
  memo.decrypt(key, record::tdesEncrypt(key, block('b')));
  EXPECT_EQ(memo.misses(), 6u) << "and is held again";

  // A save that changes one digit enciphers the block that holds it, not the record.
  GameData g;
  record::TdesMemo full;
  full.encrypt(key, record::toJson(g));
  const std::size_t first = full.misses();
  EXPECT_GT(first, 300u);
  g.MAX_KILLMONSTER = 7;
  full.encrypt(key, record::toJson(g));
  EXPECT_EQ(full.misses() - first, 1u);
}

TEST(CipherMemo, UndecryptableTextsThrowAsWithoutTheMemo) {
  const record::Digest16 key = record::md5(record::kDefaultPassphrase);
  record::TdesMemo memo;
  const std::string good = record::tdesEncrypt(key, R"({"a":1})");
  std::string badPadding = good;
  badPadding.back() = static_cast<char>(badPadding.back() ^ 1);
  const std::string cases[] = {"", "1234567", "123456789", good.substr(0, 8) + good, badPadding, std::string(16, '\0')};
  for (const std::string& c : cases) {
    SCOPED_TRACE(record::toHex(c));
    EXPECT_EQ(memoDecrypt(memo, key, c), plainDecrypt(key, c));
  }
  EXPECT_EQ(memoDecrypt(memo, record::md5("another passphrase"), good), "<throws>");
  EXPECT_EQ(memo.decrypt(key, good), R"({"a":1})") << "a text that failed under another key still reads under its own";
}

}  // namespace
