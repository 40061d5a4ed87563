#pragma once
// The game's side of the game services: GPC_SaveLoad holds the cloud slot's name and hands the
// client's answers on (to the debug log and to whichever page started the call); SocialManager
// is the front for sign-in, leaderboards and achievements by the game's numbers;
// Google_Login_Auto signs in when its scene starts. The client itself is platform's
// (ff::gameServices()); signing in means a services folder and a player name, kept as settings.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/game_services.hpp"
#include "platform/singleton.hpp"

// The settings signing in reads (texts): the services folder and the player's name there.
namespace services_pref {
inline constexpr const char* Folder = "GPC_FOLDER";
inline constexpr const char* Name = "GPC_NAME";
inline constexpr const char* AutoLogin = "Auto_Login";
}  // namespace services_pref

// Who hears the outcome of a cloud call: the options page (and the lobby's panels).
class CloudOutcome {
 public:
  virtual ~CloudOutcome() = default;
  virtual void saveend() {}
  virtual void save_error() {}
  virtual void loadend(const std::string& /*data*/) {}
  virtual void loadend_error() {}
  // The slot has been opened (or could not be): the player repeats the save or load.
  virtual void openend(bool /*ok*/, const std::string& /*error*/) {}
  virtual void loginend(bool /*ok*/, const std::string& /*errorOrName*/) {}
};

// The services' own screens, drawn by the game: the leaderboards (0) or the achievements (1).
namespace services_screen {
enum : int { Leaderboards = 0, Achievements = 1 };
}

class GPC_SaveLoad : public ff::Singleton<GPC_SaveLoad>, public ff::ServicesListener {
 public:
  FF_PER_ENGINE(GPC_SaveLoad*, instance) = nullptr;
  std::string String_Name = "My_Saved_Game";
  CloudOutcome* Outcome = nullptr;             // set by the page that drives the cloud copy
  std::function<void(int screen)> OpenScreen;  // set by whoever draws the services' screens

  GPC_SaveLoad();
  void awake() override;
  void update(float dt) override;
  void onDestroy() override;
  void onQuit() override;

  bool IsLogined() const;
  void Init();
  void SignOut();
  std::string Get_User_Name() const;
  void ShowLeaderboardUI();
  void ShowSelectedLeaderboardUI(const std::string& id);
  void ShowAchievementUI();
  void ReportScore(const std::string& id, std::int64_t score);
  void UnlockAchievement(const std::string& id);
  void Check_Data_Opened();
  bool Check_Bool_Opend() const;
  void OpenSavedGame_Auto();
  void Save_Cloud(std::span<const std::uint8_t> bytes);
  void Load_Cloud();
  // One tap of a page's cloud save or load: signs in and opens the slot as far as needed, then
  // runs `step` (the save or the read) as soon as both are done, on the frame their answers come.
  // A failure on the way drops the step (the page hears it through its loginend or openend), and
  // so does a page that goes (the step belongs to the Outcome that asked).
  void WhenReady(std::function<void()> step);
  bool Waiting() const { return static_cast<bool>(ready_); }

  void servicesSignedIn(bool ok, const std::string& errorOrName) override;
  void servicesOpened(bool ok, const std::string& error) override;
  void servicesSaved(bool ok, const std::string& error) override;
  void servicesLoaded(bool ok, const std::string& bytesOrError) override;
  void servicesLog(const std::string& line) override;

 private:
  void release();
  void advance();
  std::function<void()> ready_;
  CloudOutcome* readyFor_ = nullptr;
};

class SocialManager : public ff::Singleton<SocialManager> {
 public:
  FF_PER_ENGINE(SocialManager*, instance) = nullptr;
  // By number: index 0 is unused, as the game's numbers start at 1.
  std::vector<std::string> A_LEADERBOARD;
  std::vector<std::string> A_ACHIEVEMENT;
  bool Bool_Login_Activity = false;
  bool Dummy_Server = false;

  static constexpr int kLeaderboards = 9;  // 1 floor, 2 damage, 3..7 dungeons, 8 rebirths, 9 boss damage
  static constexpr int kAchievements = 7;  // floors 50, 100, 150, 200, 250, 500, 1000

  SocialManager();
  void awake() override;
  void onDestroy() override;
  void onQuit() override;

  bool Logined() const;
  bool IsLgoined_Activity() const { return Bool_Login_Activity || Logined(); }
  std::string CheckGPC() const;
  void Login_Go();
  void ShowRanks();
  void ShowRank(int) { ShowRanks(); }
  void ShowAcheve();
  void RankEnd(int number, std::int64_t score);
  void AchieveEnd(int number);
};

class Google_Login_Auto : public ff::Component {
 public:
  bool Bool_Auto_Login_Go = true;
  void start() override;
};
