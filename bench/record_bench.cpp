// The cost of saving and loading the player record, beside the floor no save can beat: one
// triple-DES pass over the same bytes plus one durable SQLite commit of them. Saves run per
// wave, so also the worst of a thousand saves, store checkpoints included, must not stall a frame.
//
// Per-save times are taken one by one, so the counters show medians and the worst, not means.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/figures.hpp"
#include "platform/store/sqlite_store.hpp"
#include "record/game_data.hpp"
#include "record/passphrase.hpp"
#include "record/pref_vault.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A record well into a long game: every used member set, big currencies, long arrays.
GameData battleRecord() {
  GameData g;
  g.UserName = "Player of the Week";
  g.playerName = "A5B4C3D2E1F0";
  g.playerLevel = 87;
  g.gold = 8.123456789012345e21;
  g.gem = 123456;
  g.key = 98765.25;
  g.bone = 4.5e12;
  g.Honer = 1.25e9;
  for (int i = 0; i < 5; ++i) {
    g.Material_Armor[i] = 1000 + i * 37;
    g.HeroLv[i] = 2500 + i * 111;
    g.HeroRank[i] = i % 5;
    g.HeroPlus[i] = 40 + i;
  }
  for (auto* a : {&g.Hero_A_1, &g.Hero_A_2, &g.Hero_A_3, &g.Hero_A_4, &g.Hero_A_5})
    for (int i = 0; i < 5; ++i) (*a)[i] = 150 + i * 13;
  for (int i = 0; i < 5; ++i) g.Dungeon_Clear[i] = 40 + i;
  for (int i = 0; i < 18; ++i) g.ArtipactLv[i] = 20 + i * 3;
  for (int i = 0; i < 8; ++i) g.UpgradeLv_PowerUp[i] = 300 + i;
  for (int i = 0; i < 4; ++i) g.UpgradeLv[i] = 5 + i;
  for (int i = 0; i < 11; ++i) g.QuestLv[i] = 60 + i;
  for (int i = 0; i < 20; ++i) g.BuffTime[i] = i % 3 ? 1234.5678f - i : 0;
  for (auto* s : {&g.Sp_1, &g.Sp_2, &g.Sp_3, &g.Sp_4, &g.Sp_5})
    for (int i = 0; i < 4; ++i) (*s)[i] = 10 + i;
  for (auto* s : {&g.Sp_1_bool, &g.Sp_2_bool, &g.Sp_3_bool, &g.Sp_4_bool, &g.Sp_5_bool}) s->assign(4, true);
  for (int i = 1; i < 60; ++i) g.Fast_Quest[i] = true;
  g.Fast_Quest_Now_index = 60;
  for (int i = 0; i < 12; ++i) g.Fast_Quest_Now_Value[i] = 100000 + i * 777;
  g.ClearStage = 12345;
  g.MAX_DUNGEON = 23456;
  g.MAX_REBIRTH = 321;
  g.MAX_TIME = 3600 * 500;
  g.MAX_KILLMONSTER = 12345678;
  g.RaidTime = 123.456f;
  g.RaidTicket = 7;
  g.SoulStone = 13;
  g.PotionHave = 9;
  return g;
}

// A fresh profile folder per benchmark, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fivefold-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

const record::Digest16& cipherKey(PrefVaultPro2::Scope& vault) {
  PrefVaultPro2::Init(record::kDefaultPassphrase);
  return *vault.state.secret;
}

struct Setup {
  PrefVaultPro2::Scope vault;  // no engine runs here: the vault's key and store are the scope's
  const record::Digest16& key = cipherKey(vault);
  GameData g = battleRecord();
  std::string json = record::toJson(g);
  std::string cipher = record::tdesEncrypt(key, json);
  std::string stored = record::base64Encode(cipher);
};

// One save as the game makes it, against the floor, alternating so both see the same machine.
void BM_SaveAgainstFloor(benchmark::State& state) {
  Setup s;
  TempDir dir;
  ff::SqliteStore store(dir.path / "prefs.sqlite3");
  ff::SqliteStore floorStore(dir.path / "floor.sqlite3");
  s.vault.state.store = &store;
  std::vector<double> saves, floors;
  for (auto _ : state) {
    s.g.MAX_KILLMONSTER += 1;                      // a changed record: an unchanged one is not written at all
    const std::string json = record::toJson(s.g);  // the bytes this save enciphers
    auto t0 = Clock::now();
    floorStore.setString("c", record::tdesEncrypt(s.key, json));
    auto t1 = Clock::now();
    PrefVaultPro2::SetClass("gameData", s.g);
    auto t2 = Clock::now();
    floors.push_back(micros(t1 - t0));
    saves.push_back(micros(t2 - t1));
  }
  s.vault.state.store = nullptr;
  const double ms = median(saves), mf = median(floors);
  state.counters["save_median_us"] = ms;
  state.counters["floor_median_us"] = mf;
  state.counters["save_per_floor"] = ms / mf;
  state.counters["json_bytes"] = static_cast<double>(s.json.size());
}
BENCHMARK(BM_SaveAgainstFloor)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A load as start-up and LoadData make it (checksum, Base64, cipher, JSON), against one
// decryption of the same bytes: loads read from memory, there is no commit to add.
void BM_LoadAgainstFloor(benchmark::State& state) {
  Setup s;
  ff::MemoryStore store;
  s.vault.state.store = &store;
  PrefVaultPro2::SetClass("gameData", s.g);
  const record::SlotKeys slot = record::slotKeys("gameData");
  std::vector<double> loads, floors;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(record::tdesDecrypt(s.key, s.cipher));
    auto t1 = Clock::now();
    const record::StoredCopy copy = record::readCopy(store, slot.value, slot.checksum);
    if (!copy.verifies()) std::abort();
    benchmark::DoNotOptimize(PrefVaultPro2::GetClass_String<GameData>("gameData", copy.value));
    auto t2 = Clock::now();
    floors.push_back(micros(t1 - t0));
    loads.push_back(micros(t2 - t1));
  }
  s.vault.state.store = nullptr;
  const double ml = median(loads), mf = median(floors);
  state.counters["load_median_us"] = ml;
  state.counters["floor_median_us"] = mf;
  state.counters["load_per_floor"] = ml / mf;
}
BENCHMARK(BM_LoadAgainstFloor)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same load as a start-up makes it: a new run's vault, its memo of blocks empty.
void BM_LoadCold(benchmark::State& state) {
  Setup s;
  ff::MemoryStore store;
  s.vault.state.store = &store;
  PrefVaultPro2::SetClass("gameData", s.g);
  const record::SlotKeys slot = record::slotKeys("gameData");
  for (auto _ : state) {
    PrefVaultPro2::Scope cold(&store);
    PrefVaultPro2::Init(record::kDefaultPassphrase);
    const record::StoredCopy copy = record::readCopy(store, slot.value, slot.checksum);
    if (!copy.verifies()) std::abort();
    benchmark::DoNotOptimize(PrefVaultPro2::GetClass_String<GameData>("gameData", copy.value));
  }
  s.vault.state.store = nullptr;
}
BENCHMARK(BM_LoadCold)->Unit(benchmark::kMicrosecond);

// A thousand saves on a fresh store, as a long session makes them; the worst one counts.
void BM_WorstOfAThousandSaves(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    TempDir dir;
    ff::SqliteStore store(dir.path / "prefs.sqlite3");
    s.vault.state.store = &store;
    std::vector<double> t;
    t.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
      s.g.MAX_KILLMONSTER += 5;
      auto t0 = Clock::now();
      PrefVaultPro2::SetClass("gameData", s.g);
      t.push_back(micros(Clock::now() - t0));
    }
    s.vault.state.store = nullptr;
    std::sort(t.begin(), t.end());
    state.counters["median_us"] = t[500];
    state.counters["p99_us"] = t[990];
    state.counters["worst_us"] = t.back();
  }
}
BENCHMARK(BM_WorstOfAThousandSaves)->Iterations(1)->Unit(benchmark::kMillisecond);

// The layers of a save on their own, to see where the time goes.
void BM_SaveLayerJson(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(record::toJson(s.g));
}
BENCHMARK(BM_SaveLayerJson)->Unit(benchmark::kMicrosecond);

void BM_SaveLayerCipher(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(record::tdesEncrypt(s.key, s.json));
}
BENCHMARK(BM_SaveLayerCipher)->Unit(benchmark::kMicrosecond);

// The cipher through the vault's memo, as saves of a changing record meet it.
void BM_SaveLayerCipherMemo(benchmark::State& state) {
  Setup s;
  GameData other = s.g;
  other.MAX_KILLMONSTER += 1;
  const std::string texts[2] = {s.json, record::toJson(other)};
  record::TdesMemo memo;
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(memo.encrypt(s.key, texts[n++ & 1]));
}
BENCHMARK(BM_SaveLayerCipherMemo)->Unit(benchmark::kMicrosecond);

void BM_SaveLayerBase64(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(record::base64Encode(s.cipher));
}
BENCHMARK(BM_SaveLayerBase64)->Unit(benchmark::kMicrosecond);

void BM_SaveLayerChecksum(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(record::sha256Hex(s.stored));
}
BENCHMARK(BM_SaveLayerChecksum)->Unit(benchmark::kMicrosecond);

void BM_SaveLayerStoreWrite(benchmark::State& state) {
  Setup s;
  TempDir dir;
  ff::SqliteStore store(dir.path / "prefs.sqlite3");
  const record::SlotKeys slot = record::slotKeys("gameData");
  std::string values[2] = {s.stored, record::base64Encode(record::tdesEncrypt(s.key, s.json + " "))};
  int n = 0;
  for (auto _ : state) record::commitStored(store, slot, values[n++ & 1]);
}
BENCHMARK(BM_SaveLayerStoreWrite)->Unit(benchmark::kMicrosecond);

void BM_LoadLayerJson(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(record::fromJson<GameData>(s.json));
}
BENCHMARK(BM_LoadLayerJson)->Unit(benchmark::kMicrosecond);

// The floors of the figures below, built from the libraries alone so that nothing the store or
// the vault does can make them cheaper: triple DES through EVP as the record's cipher does it
// (a context set up for every call), and a plain one-row table committed durably.
std::string evpTdes(const record::Digest16& key, std::string_view in, bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string out(in.size() + 8, '\0');
  int n = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || EVP_CipherInit_ex(ctx, EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CipherUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) !=
          1 ||
      EVP_CipherFinal_ex(ctx, o + n, &tail) != 1)
    std::abort();
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

std::string evpBase64Decode(std::string_view text) {
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) std::abort();
  const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

// One table of one row, in WAL mode with full syncs like the store, and nothing else.
class OneRowTable {
 public:
  explicit OneRowTable(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, v BLOB)",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO t(id, v) VALUES(1, ?1)", -1, &put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT v FROM t WHERE id = 1", -1, &get_, nullptr) != SQLITE_OK)
      std::abort();
  }
  ~OneRowTable() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  OneRowTable(const OneRowTable&) = delete;
  OneRowTable& operator=(const OneRowTable&) = delete;
  // One transaction of its own, as SQLite commits a lone statement.
  void put(std::string_view v) {
    sqlite3_reset(put_);
    sqlite3_bind_blob(put_, 1, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    if (sqlite3_step(put_) != SQLITE_DONE) std::abort();
  }
  std::string get() {
    sqlite3_reset(get_);
    if (sqlite3_step(get_) != SQLITE_ROW) std::abort();
    std::string v(static_cast<const char*>(sqlite3_column_blob(get_, 0)),
                  static_cast<std::size_t>(sqlite3_column_bytes(get_, 0)));
    sqlite3_reset(get_);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

// Every time of a and b run alternately n times, in microseconds: the worst and the
// percentiles need them all.
struct Times {
  std::vector<double> a, b;
};
Times alternate(int n, const std::function<void(int)>& a, const std::function<void(int)>& b) {
  Times t;
  t.a.reserve(static_cast<std::size_t>(n));
  t.b.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto t0 = Clock::now();
    a(i);
    auto t1 = Clock::now();
    b(i);
    auto t2 = Clock::now();
    t.a.push_back(micros(t1 - t0));
    t.b.push_back(micros(t2 - t1));
  }
  std::sort(t.a.begin(), t.a.end());
  std::sort(t.b.begin(), t.b.end());
  return t;
}

double at(const std::vector<double>& sorted, double fraction) {
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
}

std::string fixed(double v, int digits = 0) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

// A battle save as the game makes it, of a record changed since the last, against enciphering
// the same JSON and committing it alone, ten thousand times, checkpoints and all: the median and
// the worst. Then the load a start-up makes (a new run's vault, its memo of blocks empty) on the
// store those saves left: checksum, Base64, cipher, JSON, against reading the stored value from a
// one-row table and deciphering it.
std::vector<bench::Figure> recordFigures() {
  constexpr int kRuns = 10000;
  Setup s;
  TempDir dir;
  ff::SqliteStore store(dir.path / "prefs.sqlite3");
  OneRowTable floorTable(dir.path / "floor.sqlite3");
  s.vault.state.store = &store;
  std::vector<GameData> records(kRuns, s.g);
  std::vector<std::string> texts;
  texts.reserve(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    records[static_cast<std::size_t>(i)].MAX_KILLMONSTER += i + 1;
    texts.push_back(record::toJson(records[static_cast<std::size_t>(i)]));
  }
  // A few saves first, as a battle has made before any one of those timed.
  for (int i = 0; i < 20; ++i) {
    s.g.MAX_KILLMONSTER -= 1;
    PrefVaultPro2::SetClass("gameData", s.g);
    floorTable.put(evpTdes(s.key, record::toJson(s.g), true));
  }
  const Times save = alternate(
      kRuns, [&](int i) { PrefVaultPro2::SetClass("gameData", records[static_cast<std::size_t>(i)]); },
      [&](int i) { floorTable.put(evpTdes(s.key, texts[static_cast<std::size_t>(i)], true)); });
  const auto over2ms = [](const std::vector<double>& t) {
    return std::count_if(t.begin(), t.end(), [](double v) { return v > 2000; });
  };

  floorTable.put(store.getString(record::slotKeys("gameData").value));
  const record::SlotKeys slot = record::slotKeys("gameData");
  GameData loaded;
  constexpr int kLoads = 1000;
  const Times load = alternate(
      kLoads,
      [&](int) {
        PrefVaultPro2::Scope cold(&store);  // a new run: the key set, no block met yet
        PrefVaultPro2::Init(record::kDefaultPassphrase);
        if (!PrefVaultPro2::HasKey("gameData")) std::abort();
        const record::StoredCopy copy = record::readCopy(store, slot.value, slot.checksum);
        if (!copy.verifies()) std::abort();
        loaded = PrefVaultPro2::GetClass_String<GameData>("gameData", copy.value);
      },
      [&](int) { benchmark::DoNotOptimize(evpTdes(s.key, evpBase64Decode(floorTable.get()), false)); });
  if (!(loaded == records.back())) std::abort();
  s.vault.state.store = nullptr;
  const std::string bytes = std::to_string(s.json.size()) + " bytes of JSON";
  const std::string runs = std::to_string(kRuns);
  return {{"battle save, median of " + runs, at(save.a, 0.5), at(save.b, 0.5), 0.8, "us",
           "triple DES through EVP + one WAL/FULL commit of a one-row table; " + bytes},
          {"battle save, worst of " + runs, save.a.back(), save.b.back(), 0.8, "us",
           "the floor's worst; 99.9 % " + fixed(at(save.a, 0.999)) + " us beside " + fixed(at(save.b, 0.999)) +
               " us, over 2 ms " + std::to_string(over2ms(save.a)) + " saves beside " +
               std::to_string(over2ms(save.b)) + ", target none"},
          {"load at start-up, memo empty", at(load.a, 0.5), at(load.b, 0.5), 1.1, "us",
           "one SELECT + Base64 + triple DES; median of " + std::to_string(kLoads)}};
}
FIVEFOLD_FIGURE("record", recordFigures);

}  // namespace
