#pragma once
// The platform's game services as the game sees them: sign-in, the one cloud saved-game slot,
// leaderboards and achievements. The slot is opened by name, then written or read as bytes;
// outcomes arrive later, on the main thread, through the listener. Until a client is installed
// the game runs offline: never signed in, so every cloud operation does nothing.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/services_folder.hpp"

namespace ff {

// What a client reports back, always on a later frame (from GameServices::Pump).
class ServicesListener {
 public:
  virtual ~ServicesListener() = default;
  virtual void servicesSignedIn(bool /*ok*/, const std::string& /*errorOrName*/) {}
  virtual void servicesOpened(bool /*ok*/, const std::string& /*error*/) {}
  virtual void servicesSaved(bool /*ok*/, const std::string& /*error*/) {}
  virtual void servicesLoaded(bool /*ok*/, const std::string& /*bytesOrError*/) {}
  // A line for the game's debug log (the client's own steps, in the game's words).
  virtual void servicesLog(const std::string& /*line*/) {}
};

// The identifiers the game's leaderboard and achievement numbers report to.
std::string LeaderboardId(int number);
std::string AchievementId(int number);

class GameServices {
 public:
  using BoardsDone = std::function<void(bool ok, std::vector<Board> boards, std::string error)>;
  using AchievementsDone = std::function<void(bool ok, std::vector<AchievementState> list, std::string error)>;

  virtual ~GameServices() = default;
  // Whether the client is signed in.
  virtual bool IsLogined() const = 0;
  // The signed-in player's name; "Hero" when not signed in.
  virtual std::string Get_User_Name() const = 0;
  // When signed in and no slot has been opened yet, starts opening the cloud slot.
  virtual void Check_Data_Opened() = 0;
  // Whether a slot has been opened and is still open.
  virtual bool Check_Bool_Opend() const = 0;
  // Writes the bytes into the open slot; without one it only opens the slot.
  virtual void Save_Cloud(std::span<const std::uint8_t> bytes) = 0;
  // Reads the open slot; without one it only opens the slot.
  virtual void Load_Cloud() = 0;
  // The game's reports by leaderboard and achievement number; a client passes them on only while
  // signed in.
  virtual void RankEnd(int /*leaderboard*/, std::int64_t /*score*/) {}
  virtual void AchieveEnd(int /*achievement*/) {}

  // Signing in: the services folder and the player's name (both chosen by the player).
  virtual void SignIn(const std::string& /*folder*/, const std::string& /*player*/) {}
  virtual void SignOut() {}
  // Asks to open the slot, whatever is open now.
  virtual void OpenSavedGame_Auto() {}
  virtual void ReportScore(const std::string& /*board*/, std::int64_t /*score*/) {}
  virtual void UnlockAchievement(const std::string& /*achievement*/) {}
  // The services' own screens read these; the answer comes on a later frame.
  virtual void FetchBoards(std::vector<std::string> /*ids*/, BoardsDone done) { done(false, {}, "not signed in"); }
  virtual void FetchAchievements(std::vector<std::string> /*ids*/, AchievementsDone done) {
    done(false, {}, "not signed in");
  }
  // The folder signed in to; empty when signed out.
  virtual std::string Folder() const { return {}; }
  // Whether a call is still out.
  virtual bool Busy() const { return false; }
  // When the slot's content was written, by its writer's clock (ms since the epoch; 0: never),
  // as last opened or read here.
  virtual std::int64_t SlotWrittenAt() const { return 0; }
  // The time the client stamps writes with (ms since the epoch).
  virtual std::int64_t NowMs() const;
  // Hands the answers that have come in (or timed out) to the listener; once per frame.
  virtual void Pump() {}

  void setListener(ServicesListener* l) { listener_ = l; }
  ServicesListener* listener() const { return listener_; }

 private:
  ServicesListener* listener_ = nullptr;
};

class OfflineGameServices final : public GameServices {
 public:
  bool IsLogined() const override { return false; }
  std::string Get_User_Name() const override { return "Hero"; }
  void Check_Data_Opened() override {}
  bool Check_Bool_Opend() const override { return false; }
  void Save_Cloud(std::span<const std::uint8_t>) override {}
  void Load_Cloud() override {}
};

// Our own client: the services database in a folder (platform/services_folder.hpp) that a sync
// tool or a network share carries between machines. Every call runs on a thread of its own and
// answers through Pump on a later frame; a call the folder does not answer within `timeout`
// fails, and its thread is left to finish (or hang) on its own.
class FolderGameServices final : public GameServices {
 public:
  std::string slotName = "My_Saved_Game";
  std::string machine;  // names this copy of the game in conflict copies
  std::chrono::milliseconds timeout{5000};
  std::function<std::int64_t()> clock;  // milliseconds since the epoch; the system's by default

  FolderGameServices();
  ~FolderGameServices() override;

  bool IsLogined() const override { return signedIn_; }
  std::string Get_User_Name() const override { return signedIn_ ? player_ : "Hero"; }
  void Check_Data_Opened() override;
  bool Check_Bool_Opend() const override { return signedIn_ && opened_.has_value(); }
  void Save_Cloud(std::span<const std::uint8_t> bytes) override;
  void Load_Cloud() override;
  void RankEnd(int leaderboard, std::int64_t score) override { ReportScore(LeaderboardId(leaderboard), score); }
  void AchieveEnd(int achievement) override { UnlockAchievement(AchievementId(achievement)); }
  void SignIn(const std::string& folder, const std::string& player) override;
  void SignOut() override;
  void OpenSavedGame_Auto() override;
  void ReportScore(const std::string& board, std::int64_t score) override;
  void UnlockAchievement(const std::string& achievement) override;
  void FetchBoards(std::vector<std::string> ids, BoardsDone done) override;
  void FetchAchievements(std::vector<std::string> ids, AchievementsDone done) override;
  std::string Folder() const override { return signedIn_ ? folder_.string() : std::string(); }
  bool Busy() const override { return !pending_.empty(); }
  std::int64_t SlotWrittenAt() const override { return writtenAt_; }
  std::int64_t NowMs() const override { return now(); }
  void Pump() override;

 private:
  struct Job;
  struct Pending;
  // Runs `work` on a thread; its result (a step for the main thread) or its error comes back
  // through Pump. `failed` also hears a time-out.
  void run(std::function<std::function<void()>(ServicesFolder&)> work, std::function<void(const std::string&)> failed,
           bool create = false);
  std::int64_t now() const;
  void log(const std::string& line) const;

  bool signedIn_ = false;
  bool signingIn_ = false;
  std::filesystem::path folder_;
  std::string player_;
  std::optional<std::int64_t> opened_;  // the slot's revision as this copy last saw it
  std::int64_t writtenAt_ = 0;
  std::uint64_t session_ = 0;  // a sign-out or a new sign-in drops the answers still out
  std::uint64_t pumps_ = 0;
  std::vector<std::unique_ptr<Pending>> pending_;
};

// A time in milliseconds since the epoch as the machine's local date and time.
std::string LocalTimeText(std::int64_t ms);

// The client installed on this thread, else this thread's offline one.
GameServices& gameServices();
// Installs a client (not owned) for this thread's engines; nullptr goes back offline.
void setGameServices(GameServices* services);

}  // namespace ff
