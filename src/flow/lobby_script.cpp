/*
 * Runs the lobby as a small state machine: buttons and service answers set Lobby_State, and update
 * turns it into visible panels each frame. Saving and loading go through the Loading state, and
 * the answer arrives later in saveend, save_error, loadend or openend, which pick the next state.
 * A cloud load takes two steps: loadend holds the text for comparison, and to_cloud_apply takes it
 * over. Short messages share one toast label with a countdown.
 */
#include "flow/lobby_script.hpp"

#include <utility>

#include "flow/effect_sound.hpp"
#include "flow/music.hpp"
#include "flow/open_link.hpp"
#include "flow/save_watch.hpp"
#include "flow/scene_change.hpp"
#include "flow/services_choice.hpp"
#include "platform/game_services.hpp"
#include "record/data_manager.hpp"
#include "tables/data_table_manager.hpp"

namespace {
// Acts only on a change, so calling it every frame does not switch objects again and again; a null
// object is skipped.
void SetShown(ff::Object* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

// Without the text table this yields an empty string, so callers can build messages from it
// unconditionally.
std::string Text(int n) {
  return DataTableManager::instance ? DataTableManager::instance->GetLanguageData(n) : std::string();
}

// Texts of the lobby's own messages.
constexpr int kSceneNotYet = 1279;
constexpr int kNoLink = 1290;
constexpr int kNotSignedIn = 1375, kFolder = 1398;
constexpr int kFloorTen = 1380, kSaved = 1381, kSaveFailed = 1382, kLoaded = 1383, kNothingToLoad = 1384;
constexpr int kSigningIn = 1501, kSignedInAs = 1503;
constexpr int kSignInFailed = 1859, kNoOwnFolder = 1860;
constexpr int kErrorSound = 2;
// The cloud save is offered from floor 10, as in the battle's options.
constexpr int kCloudSaveFloor = 10;
}  // namespace

void Lobby_Script::awake() {
  instance = this;
  // Registers the lobby as the receiver of save, load and sign-in answers; onDestroy withdraws it.
  GPC_SaveLoad::Instance().Outcome = this;
  Lobby_State = lobby_state::Normal;
  SetUI_Switches();
  SetShown(Label_Toast ? &Label_Toast->object() : nullptr, false);
  SetUI_Account();
  SetUI();
}

void Lobby_Script::onDestroy() {
  if (instance == this) instance = nullptr;
  // Cleared only while it still points here: if another object has registered since, its
  // registration must survive this one's end. HasInstance avoids creating the service object
  // during teardown.
  if (GPC_SaveLoad::HasInstance() && GPC_SaveLoad::Instance().Outcome == this)
    GPC_SaveLoad::Instance().Outcome = nullptr;
}

void Lobby_Script::update(float dt) {
  // One back press does one thing: it closes the away panel if that is open, else opens the exit
  // question from Normal, else leaves the sign-in panel. In the other states it is ignored. This
  // runs before SetUI so the new state shows in the same frame.
  const bool awayOpen = UI_AWAY && UI_AWAY->activeSelf();
  if (engine().input().backPressed && awayOpen)
    UI_AWAY->setActive(false);
  else if (engine().input().backPressed && Lobby_State == lobby_state::Normal)
    Lobby_State = lobby_state::Exit;
  else if (engine().input().backPressed && Lobby_State == lobby_state::SignIn)
    tox_gpc();
  SetUI();
  // Sign-in and folder can change outside the lobby's own buttons, so both are compared with what
  // was last drawn and the account labels are rebuilt only on a difference.
  if (GPC_SaveLoad::Instance().IsLogined() != shownSignedIn_ || ff::gameServices().Folder() != shownFolder_)
    SetUI_Account();
  // Leaving the load panel drops the cloud text it was showing.
  if (Lobby_State != lobby_state::Load && OB_LOAD_COMPARE && OB_LOAD_COMPARE->activeSelf()) {
    Cloud_Text.clear();
    // The question comes back in place of the comparison, so the next visit to the load panel
    // starts from the asking step.
    SetShown(OB_LOAD_COMPARE, false);
    SetShown(OB_LOAD_ASK, true);
  }
  // Notice 0 means there is nothing to say; any other value is the number of the text to show.
  if (const int notice = SaveStateNotice(engine())) Toast(Text(notice));
  if (toastLeft_ > 0) {
    toastLeft_ -= dt;
    if (toastLeft_ <= 0 && Label_Toast) SetShown(&Label_Toast->object(), false);
  }
}

void Lobby_Script::SetUI() {
  const int s = Lobby_State;
  // A state outside the known range leaves the panels as they are instead of hiding them all.
  if (s < lobby_state::Normal || s > lobby_state::Load) return;
  SetShown(UI_NORMAL, s == lobby_state::Normal);
  SetShown(UI_OPTION, s == lobby_state::Option);
  SetShown(UI_GPC, s == lobby_state::SignIn);
  SetShown(UI_REVIEW, s == lobby_state::Review);
  SetShown(UI_EXIT, s == lobby_state::Exit);
  SetShown(UI_Loading, s == lobby_state::Loading);
  if (s == lobby_state::Review) return;  // the save and load panels stay as they were
  SetShown(UI_R_SAVE, s == lobby_state::Save);
  SetShown(UI_R_LOAD, s == lobby_state::Load);
}

void Lobby_Script::SetUI_Switches() {
  auto& prefs = engine().prefs();
  if (SPRITE_BGM) SPRITE_BGM->picture = prefs.getInt("bgmoff") != 0 ? "BTN_OFF" : "BTN_ON";
  if (SPRITE_EFFECT) SPRITE_EFFECT->picture = prefs.getInt("effectoff") != 0 ? "BTN_OFF" : "BTN_ON";
}

void Lobby_Script::Click() { PlayEffectSound(engine(), 0); }

void Lobby_Script::Btn_Lobby_(int i) {
  Click();
  // The state to return to is noted only on entry from elsewhere. Noting it on a repeated press
  // would store SignIn itself, and tox_gpc would then never leave the panel.
  if (i == lobby_state::SignIn && Lobby_State != lobby_state::SignIn) {
    GPC_From = Lobby_State;
    if (Label_Found) Label_Found->setText({});
    if (Field_Folder) Field_Folder->setValue(engine().prefs().getString(services_pref::Folder));
    SetUI_Account();  // in the language as it is now (a new player's is set after the lobby woke)
  }
  Lobby_State = i;
}

void Lobby_Script::tox_gpc() {
  Click();
  if (Field_Folder) Field_Folder->focus(false);
  Lobby_State = GPC_From;
}

void Lobby_Script::to_own_folder() {
  Click();
  const std::string own = services_choice::OwnFolder(engine());
  // With no folder of its own to offer, the lobby says so and keeps both the typed text and the
  // current choice.
  if (own.empty()) {
    if (Label_Found) Label_Found->setText(Text(kNoOwnFolder));
    return;
  }
  if (Field_Folder) Field_Folder->setValue(own);
  chooseFolder(own, true);
}

void Lobby_Script::to_typed_folder() {
  Click();
  chooseFolder(Field_Folder ? Field_Folder->text : std::string(), false);
}

// Looks at the folder at once and says what is there; a usable one is kept and signed in to.
void Lobby_Script::chooseFolder(const std::string& typed, bool own) {
  if (Field_Folder) Field_Folder->focus(false);
  const services_choice::Look look = services_choice::LookAt(typed, own);
  if (Label_Found) Label_Found->setText(Text(services_choice::TextOf(look.found)));
  // An unusable folder stops here, after its finding has been shown, so the stored choice and the
  // sign-in stay untouched.
  if (!look.usable()) {
    PlayEffectSound(engine(), kErrorSound);
    return;
  }
  // The field takes the folder as the look reports it, so the player sees the value that is chosen
  // rather than the raw typing.
  if (Field_Folder) Field_Folder->setValue(look.folder);
  services_choice::Choose(engine(), look);
  // Already signed in there: nothing more will answer.
  if (GPC_SaveLoad::Instance().IsLogined() && Label_Found)
    Label_Found->setText(Text(kSignedInAs) + " " + GPC_SaveLoad::Instance().Get_User_Name());
  SetUI_Account();
}

void Lobby_Script::tox() {
  Click();
  Lobby_State = lobby_state::Normal;
}

// The question is asked only where a cloud save is open to the player.
void Lobby_Script::to_s_save() {
  Click();
  // Progress of 9 is refused and 10 is let through. The refusal also sets the state, so returning
  // here skips the Save panel.
  if (DataManager::Instance().gameData.MAX_DUNGEON < kCloudSaveFloor) return refuseSave();
  Lobby_State = lobby_state::Save;
}

void Lobby_Script::to_s_load() {
  Click();
  Lobby_State = lobby_state::Load;
}

void Lobby_Script::Jump(const char* scene) {
  Click();
  // Checked before loading, so a scene the engine does not have gives a message and the lobby
  // stays open.
  if (!engine().hasScene(scene)) {
    Toast(Text(kSceneNotYet));
    return;
  }
  LoadSceneNamed(engine(), scene);
}

void Lobby_Script::BTN_LANGUAGE(int i) {
  Click();
  engine().prefs().setInt("Language", i);
  // The lobby is loaded again so that its labels are built anew in the chosen language.
  LoadSceneNamed(engine(), "3_Lobby");
}

void Lobby_Script::BTN_BGM() {
  auto& prefs = engine().prefs();
  prefs.setInt("bgmoff", prefs.getInt("bgmoff") != 0 ? 0 : 1);
  // The preference is written first because the switch pictures, and the music call after them,
  // follow the stored setting.
  SetUI_Switches();
  if (BGM_MANAGER::instance) BGM_MANAGER::instance->SetBgm();
  Click();
}

void Lobby_Script::BTN_EFFECT() {
  auto& prefs = engine().prefs();
  prefs.setInt("effectoff", prefs.getInt("effectoff") != 0 ? 0 : 1);
  SetUI_Switches();
  Click();  // silent when effects were just switched off
}

void Lobby_Script::Link(const std::string& url) {
  Click();
  if (!OpenLink(engine(), url)) Toast(Text(kNoLink));
}

void Lobby_Script::SetUI_Account() {
  GPC_SaveLoad& gpc = GPC_SaveLoad::Instance();
  // What is drawn is remembered here, which keeps update from calling this again until something
  // really changes.
  shownSignedIn_ = gpc.IsLogined();
  shownFolder_ = ff::gameServices().Folder();
  if (Label_Account)
    Label_Account->setText(shownSignedIn_ ? Text(kSignedInAs) + " " + gpc.Get_User_Name() : Text(kNotSignedIn));
  if (Label_Folder) {
    // Signed in, the folder in use is shown; signed out, the stored choice is, with a dash when
    // there is none.
    const std::string folder = shownSignedIn_ ? shownFolder_ : engine().prefs().getString(services_pref::Folder);
    Label_Folder->setText(Text(kFolder) + ": " + (folder.empty() ? std::string("-") : folder));
  }
  SetShown(OB_BTN_LOGIN, !shownSignedIn_);
  SetShown(OB_BTN_LOGOUT, shownSignedIn_);
}

// The services draw their screens through the hook the scene sets; signed out, asking signs in.
void Lobby_Script::toachieve() {
  Click();
  // The toast only announces the sign-in; the request below is made either way.
  if (!GPC_SaveLoad::Instance().IsLogined()) Toast(Text(kSigningIn));
  SocialManager::Instance().ShowAcheve();
}

void Lobby_Script::toleader() {
  Click();
  if (!GPC_SaveLoad::Instance().IsLogined()) Toast(Text(kSigningIn));
  SocialManager::Instance().ShowRanks();
}

void Lobby_Script::tologin() {
  Click();
  Toast(Text(kSigningIn));
  SocialManager::Instance().Login_Go();
}

void Lobby_Script::tologout() {
  Click();
  GPC_SaveLoad::Instance().SignOut();
  // Signing out also turns the stored automatic sign-in off, so the player's choice outlasts this
  // session.
  engine().prefs().setInt(services_pref::AutoLogin, 0);
  SetUI_Account();
}

// One tap: the sign-in and the slot's opening, as far as they are needed, then the save or the
// read, under the loading panel.
void Lobby_Script::tosave() {
  Click();
  // Asked again because this operation can be called by name without passing through to_s_save.
  if (DataManager::Instance().gameData.MAX_DUNGEON < kCloudSaveFloor) return refuseSave();
  // Set before WhenReady, since an answer that came at once would otherwise have its state
  // overwritten by Loading.
  Lobby_State = lobby_state::Loading;
  if (!GPC_SaveLoad::Instance().IsLogined()) Toast(Text(kSigningIn));
  // The callback captures nothing and reaches the record through its singleton, so it does not
  // depend on this lobby still existing when the slot opens.
  GPC_SaveLoad::Instance().WhenReady([] { DataManager::Instance().SaveData_Cloud(); });
}

void Lobby_Script::toload() {
  Click();
  Lobby_State = lobby_state::Loading;
  if (!GPC_SaveLoad::Instance().IsLogined()) Toast(Text(kSigningIn));
  GPC_SaveLoad::Instance().WhenReady([] { GPC_SaveLoad::Instance().Load_Cloud(); });
}

// Shared by the question and the save itself; going to Option also closes whichever save panel was
// open.
void Lobby_Script::refuseSave() {
  Lobby_State = lobby_state::Option;
  Toast(Text(kFloorTen));
  PlayEffectSound(engine(), kErrorSound);
}

void Lobby_Script::saveend() {
  Lobby_State = lobby_state::Option;
  Toast(Text(kSaved));
}

void Lobby_Script::save_error() {
  Lobby_State = lobby_state::Option;
  Toast(Text(kSaveFailed));
}

// Both records side by side before anything changes; an empty or unreadable cloud text changes nothing.
void Lobby_Script::loadend(const std::string& data) {
  Cloud_Text.clear();
  // A missing Compare hook counts like a refused text: the data still passes through
  // LoadData_Cloud, but the player is told there is nothing to load.
  if (!Compare || !Compare(data)) {
    DataManager::Instance().LoadData_Cloud(data);
    return loadend_error();
  }
  Cloud_Text = data;
  SetShown(OB_LOAD_ASK, false);
  SetShown(OB_LOAD_COMPARE, true);
  // The state must become Load in the same call that shows the comparison. While it is still
  // Loading, the next update would take the panel as left and clear the text just stored.
  Lobby_State = lobby_state::Load;
}

void Lobby_Script::loadend_error() {
  Lobby_State = lobby_state::Option;
  Toast(Text(kNothingToLoad));
}

// The player chose the cloud copy: the record here becomes a restore point in the same save,
// and the lobby starts again on the record it took.
void Lobby_Script::to_cloud_apply() {
  Click();
  // Empty means the comparison was closed or the copy was already taken, so a second tap does
  // nothing.
  if (Cloud_Text.empty()) return;
  DataManager& dm = DataManager::Instance();
  // Requested before the load, because the restore point has to go in with the save that the load
  // brings about.
  dm.KeepRestorePointWithNextSave();
  // The exchange empties Cloud_Text while handing it over, so the same copy cannot be applied
  // twice.
  const bool loaded = dm.LoadData_Cloud(std::exchange(Cloud_Text, {}));
  SetShown(OB_LOAD_COMPARE, false);
  SetShown(OB_LOAD_ASK, true);
  // The panels are already back to the asking step here, so a failed load leaves nothing half
  // shown and the scene is not reloaded.
  if (!loaded) return loadend_error();
  Toast(Text(kLoaded));
  LoadSceneNamed(engine(), "3_Lobby");
}

// Heard only when the slot could not be opened, or opened with no save or read waiting on it.
void Lobby_Script::openend(bool ok, const std::string& error) {
  if (ok) return;
  // Only a waiting save or load is released; a player who is on another panel stays there.
  if (Lobby_State == lobby_state::Loading) Lobby_State = lobby_state::Option;
  Toast(Text(kSaveFailed));  // the error itself is in the log
  (void)error;
}

void Lobby_Script::loginend(bool ok, const std::string& errorOrName) {
  SetUI_Account();
  // A failed sign-in ends the wait of a save or load that was started signed out. After a
  // successful one Loading stays, as the waiting work has still to answer.
  if (!ok && Lobby_State == lobby_state::Loading) Lobby_State = lobby_state::Option;
  // What went wrong is in the log; the player reads it in words of the game's.
  const std::string said = ok ? Text(kSignedInAs) + " " + errorOrName : Text(kSignInFailed);
  // On the sign-in panel the result goes to its own line; anywhere else it becomes a toast.
  if (Lobby_State == lobby_state::SignIn && Label_Found)
    Label_Found->setText(said);
  else
    Toast(said);
}

void Lobby_Script::toexit() { startRoutine(Quit()); }

ff::Routine Lobby_Script::Quit() {
  // The short wait lets the frame go on before quitting, and unscaled time keeps it running even
  // if game time is stopped.
  co_await ff::waitUnscaled(0.1f);
  engine().quit();
}

void Lobby_Script::Toast(const std::string& text) {
  if (!Label_Toast) return;
  // A new message replaces the current one and restarts the full countdown; messages are not
  // queued.
  Label_Toast->setText(text);
  SetShown(&Label_Toast->object(), true);
  toastLeft_ = Toast_Time;
}

// Scene buttons and messages reach the lobby by these strings, so renaming an entry breaks
// whatever sends the old name. Service answers such as saveend and loadend are not listed, as they
// arrive through the Outcome pointer.
std::span<const ff::OpEntry> Lobby_Script::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Lobby_Script::Btn_Lobby_>("Btn_Lobby_"),
                                          ff::op<&Lobby_Script::tox>("tox"),
                                          ff::op<&Lobby_Script::to_s_save>("to_s_save"),
                                          ff::op<&Lobby_Script::to_s_load>("to_s_load"),
                                          ff::op<&Lobby_Script::tosave>("tosave"),
                                          ff::op<&Lobby_Script::toload>("toload"),
                                          ff::op<&Lobby_Script::toweapon>("toweapon"),
                                          ff::op<&Lobby_Script::tochar>("tochar"),
                                          ff::op<&Lobby_Script::toplay>("toplay"),
                                          ff::op<&Lobby_Script::tomine>("tomine"),
                                          ff::op<&Lobby_Script::toupgrade>("toupgrade"),
                                          ff::op<&Lobby_Script::toarmor>("toarmor"),
                                          ff::op<&Lobby_Script::BTN_LANGUAGE>("BTN_LANGUAGE"),
                                          ff::op<&Lobby_Script::BTN_BGM>("BTN_BGM"),
                                          ff::op<&Lobby_Script::BTN_EFFECT>("BTN_EFFECT"),
                                          ff::op<&Lobby_Script::tofacebook>("tofacebook"),
                                          ff::op<&Lobby_Script::tocommu>("tocommu"),
                                          ff::op<&Lobby_Script::toreview>("toreview"),
                                          ff::op<&Lobby_Script::toachieve>("toachieve"),
                                          ff::op<&Lobby_Script::toleader>("toleader"),
                                          ff::op<&Lobby_Script::toexit>("toexit"),
                                          ff::op<&Lobby_Script::to_cloud_apply>("to_cloud_apply"),
                                          ff::op<&Lobby_Script::tologin>("tologin"),
                                          ff::op<&Lobby_Script::tologout>("tologout"),
                                          ff::op<&Lobby_Script::to_own_folder>("to_own_folder"),
                                          ff::op<&Lobby_Script::to_typed_folder>("to_typed_folder"),
                                          ff::op<&Lobby_Script::tox_gpc>("tox_gpc")};
  return table;
}
