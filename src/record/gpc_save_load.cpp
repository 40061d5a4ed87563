/*
 * Puts the game's pages in front of the shared services client, which handles sign-in, the cloud
 * slot, scores and achievements. Requests go straight to the client, and its answers come back
 * through the services callbacks, which pass them to the page held in Outcome. WhenReady chains
 * the slow steps: sign in, open the slot, then run the caller's step, with advance called again
 * after each successful answer. SocialManager turns small numbers into leaderboard and achievement
 * ids, and the automatic sign-in at start goes through it.
 */
#include "record/gpc_save_load.hpp"

#include <utility>

#include "platform/debug_log.hpp"

namespace {
ff::GameServices& client() { return ff::gameServices(); }
}  // namespace

// GPC_SaveLoad -------------------------------------------------------------------------------------

GPC_SaveLoad::GPC_SaveLoad() { instance = this; }

void GPC_SaveLoad::awake() {
  instance = this;
  client().setListener(this);
}

// The client answers on the main thread, between the frame's updates.
void GPC_SaveLoad::update(float) {
  // Takes the listener role back before pumping if another object holds it or it was cleared, so
  // that the answers arrive here.
  if (client().listener() != this) client().setListener(this);
  client().Pump();
}

// Runs from both onDestroy and onQuit. The identity checks make a second call harmless and leave a
// newer listener or instance in place.
void GPC_SaveLoad::release() {
  if (client().listener() == this) client().setListener(nullptr);
  if (instance == this) instance = nullptr;
}
void GPC_SaveLoad::onDestroy() {
  release();
  Singleton::onDestroy();
}
void GPC_SaveLoad::onQuit() {
  release();
  Singleton::onQuit();
}

bool GPC_SaveLoad::IsLogined() const { return client().IsLogined(); }

void GPC_SaveLoad::Init() {
  if (IsLogined()) return;
  auto& prefs = engine().prefs();
  client().SignIn(prefs.getString(services_pref::Folder), prefs.getString(services_pref::Name));
}

void GPC_SaveLoad::SignOut() { client().SignOut(); }
std::string GPC_SaveLoad::Get_User_Name() const { return client().Get_User_Name(); }

void GPC_SaveLoad::ShowLeaderboardUI() {
  // Signed out, this only starts the sign-in; the wish for the screen is not remembered, so the
  // player has to ask again.
  if (!IsLogined()) return Init();
  if (OpenScreen) OpenScreen(services_screen::Leaderboards);
}
// The id is ignored: the whole list opens, and unlike ShowLeaderboardUI a signed-out call does
// nothing.
void GPC_SaveLoad::ShowSelectedLeaderboardUI(const std::string&) {
  if (IsLogined() && OpenScreen) OpenScreen(services_screen::Leaderboards);
}
void GPC_SaveLoad::ShowAchievementUI() {
  if (!IsLogined()) return Init();
  if (OpenScreen) OpenScreen(services_screen::Achievements);
}
// A score reported while signed out is dropped, not queued.
void GPC_SaveLoad::ReportScore(const std::string& id, std::int64_t score) {
  if (IsLogined()) client().ReportScore(id, score);
}
void GPC_SaveLoad::UnlockAchievement(const std::string& id) {
  if (IsLogined()) client().UnlockAchievement(id);
}
void GPC_SaveLoad::Check_Data_Opened() { client().Check_Data_Opened(); }
bool GPC_SaveLoad::Check_Bool_Opend() const { return client().Check_Bool_Opend(); }
void GPC_SaveLoad::OpenSavedGame_Auto() { client().OpenSavedGame_Auto(); }
void GPC_SaveLoad::Save_Cloud(std::span<const std::uint8_t> bytes) { client().Save_Cloud(bytes); }
void GPC_SaveLoad::Load_Cloud() { client().Load_Cloud(); }

// Holds one step at a time, so a second call replaces a step still waiting. With the player signed
// in and the slot open, the step runs before this returns.
void GPC_SaveLoad::WhenReady(std::function<void()> step) {
  ready_ = std::move(step);
  readyFor_ = Outcome;
  advance();
}

void GPC_SaveLoad::advance() {
  if (!ready_) return;
  if (readyFor_ != Outcome) {
    ready_ = nullptr;  // the page that asked has gone
    return;
  }
  if (!IsLogined()) return Init();
  if (!Check_Bool_Opend()) return OpenSavedGame_Auto();
  // The slot is emptied before the step runs, so the step can itself call WhenReady without its
  // new request being wiped.
  std::exchange(ready_, nullptr)();
}

void GPC_SaveLoad::servicesSignedIn(bool ok, const std::string& errorOrName) {
  DebugLine(ok ? "Signed in as " + errorOrName : "Sign-in failed: " + errorOrName);
  if (ok) {
    // Only a stored 0 becomes 1; any other value is left as it is.
    if (engine().prefs().getInt(services_pref::AutoLogin) == 0) engine().prefs().setInt(services_pref::AutoLogin, 1);
  } else {
    // Without this, a later sign-in from elsewhere would run the step long after the player asked.
    ready_ = nullptr;
  }
  if (Outcome) Outcome->loginend(ok, errorOrName);
  if (ok) advance();
}
void GPC_SaveLoad::servicesOpened(bool ok, const std::string& error) {
  if (!ok) ready_ = nullptr;
  // While the asking page's step is about to run, that page gets no openend; it is told only when
  // no step of its own follows.
  const bool going = ok && ready_ && readyFor_ == Outcome;
  if (Outcome && !going) Outcome->openend(ok, error);
  advance();
}
void GPC_SaveLoad::servicesSaved(bool ok, const std::string&) {
  if (!Outcome) return;
  if (ok)
    Outcome->saveend();
  else
    Outcome->save_error();
}
void GPC_SaveLoad::servicesLoaded(bool ok, const std::string& bytesOrError) {
  if (!Outcome) return;
  if (ok)
    Outcome->loadend(bytesOrError);
  else
    Outcome->loadend_error();
}
void GPC_SaveLoad::servicesLog(const std::string& line) { DebugLine(line); }

// SocialManager ------------------------------------------------------------------------------------

SocialManager::SocialManager() {
  instance = this;
  // Index 0 is a filler so that number n sits at index n; RankEnd and AchieveEnd refuse 0 and
  // anything past the end.
  A_LEADERBOARD.push_back({});
  for (int n = 1; n <= kLeaderboards; ++n) A_LEADERBOARD.push_back(ff::LeaderboardId(n));
  A_ACHIEVEMENT.push_back({});
  for (int n = 1; n <= kAchievements; ++n) A_ACHIEVEMENT.push_back(ff::AchievementId(n));
}
void SocialManager::awake() { instance = this; }
void SocialManager::onDestroy() {
  if (instance == this) instance = nullptr;
  Singleton::onDestroy();
}
void SocialManager::onQuit() {
  if (instance == this) instance = nullptr;
  Singleton::onQuit();
}

// Dummy_Server passes this check without a sign-in, but ReportScore and UnlockAchievement still
// test the real one and send nothing.
bool SocialManager::Logined() const { return Dummy_Server || GPC_SaveLoad::Instance().IsLogined(); }
std::string SocialManager::CheckGPC() const {
  return GPC_SaveLoad::Instance().IsLogined() ? GPC_SaveLoad::Instance().Get_User_Name() : std::string();
}
void SocialManager::Login_Go() { GPC_SaveLoad::Instance().Init(); }
void SocialManager::ShowRanks() { GPC_SaveLoad::Instance().ShowLeaderboardUI(); }
void SocialManager::ShowAcheve() { GPC_SaveLoad::Instance().ShowAchievementUI(); }
void SocialManager::RankEnd(int number, std::int64_t score) {
  if (!Logined() || number <= 0 || static_cast<std::size_t>(number) >= A_LEADERBOARD.size()) return;
  GPC_SaveLoad::Instance().ReportScore(A_LEADERBOARD[static_cast<std::size_t>(number)], score);
}
void SocialManager::AchieveEnd(int number) {
  if (!Logined() || number <= 0 || static_cast<std::size_t>(number) >= A_ACHIEVEMENT.size()) return;
  GPC_SaveLoad::Instance().UnlockAchievement(A_ACHIEVEMENT[static_cast<std::size_t>(number)]);
}

// Google_Login_Auto --------------------------------------------------------------------------------

// Without a chosen folder there is nothing to sign in to: the automatic sign-in then says nothing.
void Google_Login_Auto::start() {
  if (engine().prefs().getString(services_pref::Folder).empty()) return;
  // Without the flag, this needs an earlier successful sign-in, which is what raises AutoLogin
  // from 0 to 1.
  if (Bool_Auto_Login_Go || engine().prefs().getInt(services_pref::AutoLogin) > 0) SocialManager::Instance().Login_Go();
}
