#pragma once
// The owner of the one player record, alive from the first scene until the application quits.
//
// Scene setup: put it on a root object of the start scene (it keeps that object alive):
//   auto& dm = engine.create("DataManager").add<DataManager>();
//   dm.ThisScene = "<the scene in which a first run creates the new player>";
//   dm.TestMode = false;   // true shows the Delete / Save overlay
// A second DataManager met later (the start scene loaded again) stays inert.
//
// Start-up, when its scene starts: a stored record is loaded; with none, and only in ThisScene,
// a new player is created and stored at once. A stored record that is missing, fails its
// checksum or does not decode is never used and never lost: the save file as found is kept in
// the profile's damaged/ folder, and the first copy that reads takes its place (the backup,
// then the earlier states the store's files hold); only when none reads does a new game begin.
// A store found damaged never passes for a first run, nor does one whose copy kept outside the
// database still holds a record; in a damaged store the newest copy that reads is taken. The
// player is told in one line (debug log and process log), as for the store's own messages
// (damage mended, saving that fails). A record that is whole but enciphered with another
// passphrase stops the start (record::PassphraseMismatch) before anything is written.
//
// The copy outside the database (ff::PrefStore::keepOutside: the record and its restore points)
// is written after the commit of the first save of a run, of a rebirth, of a save that changed
// what the progression pages buy (levels, ranks, specials, quests; a run of purchases writes it
// at most every kOutsideCopyGap seconds, the last of them at the first save after the gap), and
// of any save when kOutsideCopySeconds have passed since the last; never at the other battle
// saves, which it would slow down (a copy costs a write, two syncs and a rename).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/singleton.hpp"
#include "record/game_data.hpp"
#include "record/pref_vault.hpp"

class DataManager : public ff::Singleton<DataManager> {
 public:
  static constexpr const char* kRecordKey = "gameData";
  static constexpr std::int64_t kOutsideCopySeconds = 300;
  static constexpr std::int64_t kOutsideCopyGap = 10;

  // The scene that creates the manager sets it; by default the start scene.
  std::string ThisScene = "GamePlay";
  GameData gameData;
  bool TestMode = false;

  // What start-up did with a stored record that did not read, kept until a screen has told the
  // player (which sets it back to None). The damaged copy is kept aside either way.
  enum class Damaged : std::uint8_t { None, EarlierSaveLoaded, NewGameBegun };
  Damaged StartupDamage = Damaged::None;

  // The cipher key is set here, before anything else of the manager runs.
  DataManager();

  // The passphrase for managers made from now on in the running engine; by default
  // $FIVEFOLD_PASSPHRASE or the built-in one (record/passphrase.hpp).
  static void SetPassphrase(std::string passphrase);
  // The wall clock (seconds since 1970) for saves made from now on in the running engine; by
  // default the system's. It dates restore points and tells when a new day's first save comes.
  static void SetClock(std::function<std::int64_t()> now);

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Writes "Language" from the device language.
  void CheckLanguage();
  // The last 12 characters of the device's unique identifier, upper-cased (all of it when shorter).
  std::string GetVantoro12UUID() const;
  // Replaces gameData with the stored record. False, with gameData unchanged, when there is
  // none or it does not read (the save file is then kept aside, see above).
  bool LoadData();
  // Stores gameData. False when it did not reach the disk: the store keeps it in memory, tells
  // the player once and writes it with the next save that can.
  bool SaveData();
  bool Save_AutoPass();
  // The next SaveData also keeps the stored record it replaces as a restore point, in the same
  // transaction (record/restore_points.hpp): a rebirth asks for it before it saves. The first
  // save of each day keeps a daily point the same way.
  void KeepRestorePointWithNextSave() { restorePoint_ = true; }
  // Settings that must land with the next SaveData, in its transaction: a crash leaves either
  // the record before with the settings as they were, or the record after with these (a
  // rebirth's hand-over keys for its screen). A save that cannot reach the disk keeps them in
  // memory with the record, as the store keeps every write.
  void WriteWithNextSave(ff::PrefStore::Write write) { withNextSave_.push_back(std::move(write)); }
  // Sends the stored form of gameData to the cloud slot when signed in and the slot is open;
  // with the slot closed it only asks to open it.
  void SaveData_Cloud();
  // Takes the stored form read from the cloud slot: empty changes nothing; a text that does not
  // decode changes nothing and returns false; otherwise it replaces gameData and saves.
  bool LoadData_Cloud(const std::string& text);

  // The text column for a device language name.
  static int LanguageIndex(std::string_view deviceLanguage);

 private:
  void createPlayer(bool firstRun);
  void keepOutside(std::int64_t now, std::uint64_t progression);
  // Keeps the damaged save file aside; the sentence that tells the player where.
  std::string keepAside();
  void buildOverlay();
  bool duplicate_ = false;
  bool holdSaves_ = false;  // the damaged save file could not be kept aside yet: do not overwrite it
  bool restorePoint_ = false;
  std::vector<ff::PrefStore::Write> withNextSave_;
  ff::PrefStore* listened_ = nullptr;
  // The record's keys in the store, made once (each save used to hash the key again).
  const record::SlotKeys& slot();
  std::optional<record::SlotKeys> slot_;
  // When the copy outside the database was last written in this run, and the progression it held.
  std::optional<std::int64_t> outsideAt_;
  std::uint64_t outsideProgression_ = 0;
};

// The player record of the running engine's manager.
inline GameData& rec() { return DataManager::Instance().gameData; }
