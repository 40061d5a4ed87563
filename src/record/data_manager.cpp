#include "record/data_manager.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/log.hpp"
#include "platform/widgets.hpp"
#include "record/away_clock.hpp"
#include "record/passphrase.hpp"
#include "record/play_stats.hpp"
#include "record/pref_vault.hpp"
#include "record/record_limits.hpp"
#include "record/restore_points.hpp"

namespace {

// The passphrase set for this run's managers; the configured one when none is. Never logged.
struct PassphraseSetting {
  std::optional<std::string> passphrase;
};

std::optional<std::string>& passphraseSetting() {
  return ff::Engine::current().context<PassphraseSetting>().passphrase;
}

// The wall clock that dates restore points; a test sets its own.
struct SaveClock {
  std::function<std::int64_t()> now;
};

std::int64_t wallClock() {
  const auto& set = ff::Engine::current().context<SaveClock>().now;
  return set ? set() : static_cast<std::int64_t>(std::time(nullptr));
}

// What the progression pages buy: a save that changes it (a purchase there, a rebirth, a cloud
// load) also writes the copy outside the database. The battle's own saves change none of it.
std::uint64_t Progression(const GameData& g) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&h](std::int64_t v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
  auto all = [&](const auto& v) {
    add(static_cast<std::int64_t>(v.size()));
    for (const auto x : v) add(static_cast<std::int64_t>(x));
  };
  for (const auto* v :
       {&g.HeroLv, &g.HeroRank, &g.HeroPlus, &g.Hero_A_1, &g.Hero_A_2, &g.Hero_A_3, &g.Hero_A_4, &g.Hero_A_5,
        &g.ArtipactLv, &g.UpgradeLv, &g.UpgradeLv_PowerUp, &g.QuestLv, &g.Sp_1, &g.Sp_2, &g.Sp_3, &g.Sp_4, &g.Sp_5})
    all(*v);
  for (const auto* v : {&g.Sp_1_bool, &g.Sp_2_bool, &g.Sp_3_bool, &g.Sp_4_bool, &g.Sp_5_bool}) all(*v);
  add(g.MAX_REBIRTH);
  return h;
}

// The record in the copy kept outside the database, with its checksum and number.
record::StoredCopy outsideCopy(const ff::PrefStore& store, const record::SlotKeys& slot) {
  record::StoredCopy c;
  for (const auto& state : store.earlierStates()) {
    if (state.label != ff::PrefStore::kOutsideLabel) continue;
    for (const auto& e : state.entries) {
      if (e.key == slot.value && e.kind == ff::PrefStore::Kind::Text) {
        c.present = true;
        c.value = e.s;
      }
      if (e.key == slot.checksum && e.kind == ff::PrefStore::Kind::Text) c.checksum = e.s;
      if (e.key == slot.serial && e.kind == ff::PrefStore::Kind::Int) c.serial = e.i;
    }
  }
  return c;
}

// A message the player must see: the debug overlay and the process log, even when quiet.
void tell(const std::string& line) {
  ff::log::warn(line);
  if (DebugManager::instance) DebugManager::instance->GetData(line);
}

struct Opened {
  std::optional<GameData> record;
  std::string problem;
};

Opened open(const record::StoredCopy& copy) {
  if (!copy.present) return {std::nullopt, "it is missing"};
  if (!copy.verifies()) return {std::nullopt, "its checksum does not match"};
  try {
    // Read into the range the game can use: a value no game saves by itself is not played.
    GameData g = PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, copy.value);
    record::IntoRange(g);
    return {std::move(g), {}};
  } catch (const record::RecordError& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace

DataManager::DataManager() {
  const auto& set = passphraseSetting();
  PrefVaultPro2::Init(set ? *set : record::configuredPassphrase());
}

const record::SlotKeys& DataManager::slot() {
  if (!slot_) slot_ = record::slotKeys(kRecordKey);
  return *slot_;
}

void DataManager::SetPassphrase(std::string passphrase) { passphraseSetting() = std::move(passphrase); }

void DataManager::SetClock(std::function<std::int64_t()> now) {
  ff::Engine::current().context<SaveClock>().now = std::move(now);
}

void DataManager::awake() {
  if (&Instance() != this) {
    duplicate_ = true;
    setEnabled(false);
    return;
  }
  object().keepAlive();
  // What the store has to say (damage mended, saving that fails) reaches the player like the
  // record's own messages.
  listened_ = &PrefVaultPro2::store();
  listened_->setListener(&tell);
}

void DataManager::onDestroy() {
  if (listened_) listened_->setListener(nullptr);
  listened_ = nullptr;
}

void DataManager::start() {
  if (duplicate_) return;
  if (TestMode) buildOverlay();
  const record::SlotKeys& slot = this->slot();
  ff::PrefStore& store = PrefVaultPro2::store();

  // A first run has no row of the record at all, in a store that was not found damaged and
  // whose copy outside the database holds none either: a damaged or lost store never passes for
  // an empty one.
  if (!record::anyRecordRow(store, slot) && store.damage().empty() && !outsideCopy(store, slot).present) {
    if (engine().sceneName() != ThisScene) return;
    createPlayer(true);
    return;
  }
  std::string problem = "it is missing";
  record::StoredCopy current;
  std::optional<GameData> stored;
  if (PrefVaultPro2::HasKey(kRecordKey)) {
    DebugLine("Data Load : 기존데이터", "a saved game was found");
    current = record::readCopy(store, slot.value, slot.checksum);
    if (auto n = store.entry(slot.serial); n && n->kind == ff::PrefStore::Kind::Int) current.serial = n->i;
    Opened found = open(current);
    if (found.record)
      stored = std::move(found.record);
    else
      problem = found.problem;
  }
  // A sound store's record is the last save. A damaged one may have gone back to an older one
  // (an older file put in its place, a cut log) while the copy kept outside it is newer: its
  // number is trusted when the store's own numbers agree (the record's one more than its
  // backup's), as a damaged byte in them could otherwise pass an older copy for a newer one.
  std::vector<record::FoundCopy> copies;
  if (stored) {
    if (store.damage().empty()) {
      gameData = std::move(*stored);
      return;
    }
    const auto backup = store.entry(slot.backupSerial);
    const bool numbered =
        current.serial && (!store.hasKey(slot.backup) ||
                           (backup && backup->kind == ff::PrefStore::Kind::Int && backup->i + 1 == *current.serial));
    if (record::StoredCopy outside = outsideCopy(store, slot);
        numbered && outside.serial > current.serial && outside.value != current.value)
      copies.push_back({"the record in " + std::string(ff::PrefStore::kOutsideLabel), std::move(outside)});
  } else {
    copies = record::recordCopies(store, slot);
  }
  for (const record::FoundCopy& c : copies) {
    if (c.copy.value == current.value && c.copy.checksum == current.checksum) continue;
    Opened found = open(c.copy);
    if (!found.record) continue;
    gameData = std::move(*found.record);
    const std::string kept = keepAside();
    if (!holdSaves_) {
      using W = ff::PrefStore::Write;
      std::vector<W> back{W::text(slot.value, c.copy.value), W::text(slot.checksum, record::sha256Hex(c.copy.value)),
                          c.copy.serial ? W::integer(slot.serial, *c.copy.serial) : W::remove(slot.serial)};
      // A store lost whole gets back the restore points its outside copy kept.
      if (record::restorePoints(store, slot).empty() && record::dailyPoints(store, slot).empty())
        for (const auto& state : store.earlierStates())
          if (state.label == ff::PrefStore::kOutsideLabel)
            for (const auto& e : state.entries)
              if (e.key.starts_with(slot.logical + ".restore.") || e.key.starts_with(slot.logical + ".daily."))
                back.push_back({e.key, e.kind, e.i, e.f, e.s, false});
      store.apply(back);
    }
    if (stored)
      tell("The save file went back to an older save; " + c.where + ", which is newer, was put back." + kept);
    else
      tell("The saved game was damaged (" + problem + "); " + c.where + " was put back." + kept);
    StartupDamage = Damaged::EarlierSaveLoaded;
    return;
  }
  if (stored) {
    gameData = std::move(*stored);
    return;
  }
  // Whole copies that none deciphers were made under another passphrase: nothing is written, so
  // the player can start again with the right one.
  if (record::EncipheredWithAnotherPassphrase(copies)) throw record::PassphraseMismatch();
  const std::string kept = keepAside();
  tell("The saved game could not be read (" + problem + ") and no earlier copy reads either; a new game begins." +
       kept + " (fivefold-tool save salvage can look into it.)");
  StartupDamage = Damaged::NewGameBegun;
  if (engine().sceneName() == ThisScene) createPlayer(false);
}

void DataManager::createPlayer(bool firstRun) {
  gameData.PotionHave = 2;
  gameData.SoulStone = 5;
  gameData.material.assign(100, 0);
  gameData.playerName = GetVantoro12UUID();
  if (firstRun) {
    // Settings before the record: a run cut short in between finds no record next time and
    // writes them again, instead of finding the record and never writing them.
    CheckLanguage();
    using W = ff::PrefStore::Write;
    const W settings[] = {W::integer("WideCam", 1),
                          W::number("POTION_USE_FLOAT_0", 0.7f),
                          W::number("POTION_USE_FLOAT_1", 0.7f),
                          W::number("POTION_USE_FLOAT_2", 0.7f),
                          W::number("POTION_USE_FLOAT_3", 0.7f),
                          W::number("POTION_USE_FLOAT_4", 0.7f)};
    try {
      PrefVaultPro2::store().apply(settings);
    } catch (const std::exception& e) {
      ff::log::error("The new player's settings could not be written: ", e.what());
    }
  }
  Save_AutoPass();
  if (firstRun) DebugLine("NotFound : gameData Key");
  // After a damaged record the line telling it has said that a new game begins.
  DebugLine(
      "Data Create : 데이터 생성",
      firstRun ? "no saved game yet: a new game begins (device language " + engine().device().language + ")" : "");
}

std::string DataManager::keepAside() {
  std::optional<std::string> where = PrefVaultPro2::store().keepDamagedCopy();
  holdSaves_ = !where;
  if (where) return " The damaged save file is kept as " + *where + ".";
  return " The damaged save file cannot be kept yet, so nothing is saved over it until it can.";
}

void DataManager::CheckLanguage() {
  const std::string& language = engine().device().language;
  DebugLine(language);
  try {
    PrefVaultPro2::store().setInt("Language", LanguageIndex(language));
  } catch (const std::exception& e) {
    ff::log::error("The language could not be stored: ", e.what());
  }
}

int DataManager::LanguageIndex(std::string_view language) {
  // French and Spanish have no text column of their own and read English; Thai and
  // Indonesian have columns 4 and 5.
  static constexpr std::pair<std::string_view, int> table[] = {{"English", 0},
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
                                                               {"French", 0},
                                                               {"Spanish", 0}};
  for (const auto& [name, index] : table)
    if (name == language) return index;
  return 0;
}

std::string DataManager::GetVantoro12UUID() const {
  const std::string& id = engine().device().uniqueId;
  // Twelve characters, not bytes: count back over UTF-8 continuation bytes.
  std::size_t start = id.size();
  for (int chars = 0; chars < 12 && start > 0; ++chars) {
    --start;
    while (start > 0 && (static_cast<unsigned char>(id[start]) & 0xC0) == 0x80) --start;
  }
  std::string tag = id.substr(start);
  for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tag;
}

bool DataManager::LoadData() {
  if (!PrefVaultPro2::HasKey(kRecordKey)) {
    DebugLine("NotFound : gameData Key");
    return false;
  }
  const record::SlotKeys& slot = this->slot();
  Opened current = open(record::readCopy(PrefVaultPro2::store(), slot.value, slot.checksum));
  if (current.record) {
    gameData = std::move(*current.record);
    return true;
  }
  tell("The saved game could not be read (" + current.problem + "); the game in memory goes on." + keepAside());
  return false;
}

bool DataManager::SaveData() {
  try {
    if (holdSaves_ && !PrefVaultPro2::store().keepDamagedCopy()) {
      // The record waits until the damaged file is kept; the settings for the next scene land.
      if (!withNextSave_.empty()) PrefVaultPro2::store().apply(std::exchange(withNextSave_, {}));
      return false;
    }
    holdSaves_ = false;
    ff::PrefStore& store = PrefVaultPro2::store();
    const record::SlotKeys& slot = this->slot();
    // The wall clock only dates the points for a person choosing one, and starts a new day's.
    const std::int64_t now = wallClock();
    std::vector<ff::PrefStore::Write> points = record::dailyPointWrites(store, slot, now);
    for (ff::PrefStore::Write& w : std::exchange(withNextSave_, {})) points.push_back(std::move(w));
    const bool restorePointAsked = std::exchange(restorePoint_, false);
    if (restorePointAsked) {
      const record::StoredCopy old = record::readCopy(store, slot.value, slot.checksum);
      if (old.present) {
        std::vector<ff::PrefStore::Write> rebirth = record::restorePointWrites(store, slot, old, now);
        points.insert(points.end(), rebirth.begin(), rebirth.end());
      }
    }
    // The time of the save and the play statistics ride in the save's own transaction.
    if (ff::Engine::exists()) {
      if (auto stamp = away::StampWrite(ff::Engine::current())) points.push_back(std::move(*stamp));
      if (auto played = stats::WriteWithRecord(ff::Engine::current())) points.push_back(std::move(*played));
    }
    if (points.empty())
      PrefVaultPro2::SetClass(kRecordKey, gameData);
    else
      record::commitStored(store, slot, PrefVaultPro2::GetStringData(kRecordKey, gameData), points);
    // A store that cannot write keeps the record in memory and has told the player so.
    if (!store.durable()) return false;
    const std::uint64_t progression = Progression(gameData);
    const std::int64_t since = outsideAt_ ? now - *outsideAt_ : kOutsideCopySeconds;
    if (restorePointAsked || since < 0 || since >= kOutsideCopySeconds ||
        (progression != outsideProgression_ && since >= kOutsideCopyGap))
      keepOutside(now, progression);
    return true;
  } catch (const std::exception& e) {
    tell(std::string("The game could not be saved: ") + e.what());
    return false;
  }
}

// The record as just committed and its restore points, beside the database: a store cut,
// deleted or unreadable still gives them back (an outside copy that fails changes nothing).
void DataManager::keepOutside(std::int64_t now, std::uint64_t progression) {
  outsideAt_ = now;
  outsideProgression_ = progression;
  ff::PrefStore& store = PrefVaultPro2::store();
  const record::SlotKeys& slot = this->slot();
  const std::string restore = slot.logical + ".restore.", daily = slot.logical + ".daily.";
  std::vector<ff::PrefStore::Entry> rows;
  for (auto& e : store.entries())
    if (e.key == slot.value || e.key == slot.checksum || e.key == slot.serial || e.key.starts_with(restore) ||
        e.key.starts_with(daily))
      rows.push_back(std::move(e));
  store.keepOutsideLater(std::move(rows));  // written off the frame, after this commit
}

bool DataManager::Save_AutoPass() { return SaveData(); }

void DataManager::SaveData_Cloud() {
  ff::GameServices& services = ff::gameServices();
  if (!services.IsLogined()) return;
  if (!services.Check_Bool_Opend()) {
    services.Check_Data_Opened();
    return;
  }
  const std::string text = PrefVaultPro2::GetStringData(kRecordKey, gameData);
  services.Save_Cloud({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool DataManager::LoadData_Cloud(const std::string& text) {
  // A restore point asked for with this load is kept only by the save that applies it: a refused
  // load leaves none armed for the next battle save.
  struct Disarm {
    bool& armed;
    bool applied = false;
    ~Disarm() {
      if (!applied) armed = false;
    }
  } disarm{restorePoint_};
  if (text.empty()) return false;
  // Like an import, a cloud copy the game would have to clamp (or larger than it reads) is refused.
  if (text.size() > record::kMaxStoredValue) {
    tell("The cloud save is larger than the game reads; nothing was changed.");
    return false;
  }
  GameData loaded;
  try {
    loaded = PrefVaultPro2::GetClass_String<GameData>(kRecordKey, text);
  } catch (const record::RecordError& e) {
    tell(std::string("The cloud save could not be read (") + e.what() + "); nothing was changed.");
    return false;
  }
  if (auto problem = record::OutOfRange(loaded)) {
    tell("The cloud save holds what the game cannot use (" + *problem + "); nothing was changed.");
    return false;
  }
  gameData = std::move(loaded);
  disarm.applied = true;
  return SaveData();
}

void DataManager::buildOverlay() {
  auto button = [&](const char* name, ff::Vec2 centre, ff::Vec2 size, std::function<void()> onClick) {
    ff::Object& o = engine().createUI(name, &object());
    o.layer = ff::Layer::UI;  // children take their parent's layer; this one is screen furniture
    o.position = centre;
    o.add<ff::Panel>(size, ff::Color::rgb(0x303030, 220), 20000);
    auto& label = o.add<ff::Label>(name, 24);
    label.depth = 20001;
    o.add<ff::Collider>(size, 20000);
    o.add<ff::Button>().onClick = std::move(onClick);
  };
  // "Delete" sits at the top edge from the middle of the screen, "Save" in the top left corner.
  button("Delete", {ff::kRefWidth * 0.5f + 50, 25}, {100, 50}, [] {
    PrefVaultPro2::DeleteAll();
    DebugLine("Data Delete");
  });
  button("Save", {50, 50}, {100, 100}, [this] { SaveData(); });
}
