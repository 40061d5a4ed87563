#include "flow/lobby_script.hpp"

#include "flow/effect_sound.hpp"
#include "flow/music.hpp"
#include "flow/open_link.hpp"
#include "flow/scene_change.hpp"
#include "platform/game_services.hpp"
#include "tables/data_table_manager.hpp"

namespace {
void SetShown(ff::Object* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

std::string Text(int n) {
  return DataTableManager::instance ? DataTableManager::instance->GetLanguageData(n) : std::string();
}

// Texts of the lobby's own messages.
constexpr int kServicesOffline = 1278;
constexpr int kSceneNotYet = 1279;
constexpr int kNoLink = 1290;
}  // namespace

void Lobby_Script::awake() {
  instance = this;
  Lobby_State = lobby_state::Normal;
  SetUI_Switches();
  SetShown(Label_Toast ? &Label_Toast->object() : nullptr, false);
  SetUI();
}

void Lobby_Script::update(float dt) {
  if (engine().input().backPressed && Lobby_State == lobby_state::Normal) Lobby_State = lobby_state::Exit;
  SetUI();
  if (toastLeft_ > 0) {
    toastLeft_ -= dt;
    if (toastLeft_ <= 0 && Label_Toast) SetShown(&Label_Toast->object(), false);
  }
}

void Lobby_Script::SetUI() {
  const int s = Lobby_State;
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
  Lobby_State = i;
}

void Lobby_Script::tox() {
  Click();
  Lobby_State = lobby_state::Normal;
}

void Lobby_Script::to_s_save() {
  Click();
  Lobby_State = lobby_state::Save;
}

void Lobby_Script::to_s_load() {
  Click();
  Lobby_State = lobby_state::Load;
}

void Lobby_Script::Jump(const char* scene) {
  Click();
  if (!engine().hasScene(scene)) {
    Toast(Text(kSceneNotYet));
    return;
  }
  LoadSceneNamed(engine(), scene);
}

void Lobby_Script::BTN_LANGUAGE(int i) {
  Click();
  engine().prefs().setInt("Language", i);
  LoadSceneNamed(engine(), "3_Lobby");
}

void Lobby_Script::BTN_BGM() {
  auto& prefs = engine().prefs();
  prefs.setInt("bgmoff", prefs.getInt("bgmoff") != 0 ? 0 : 1);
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

// The game services offer no achievement or leaderboard screen of their own yet: the lobby
// says so instead.
void Lobby_Script::toachieve() {
  Toast(Text(kServicesOffline));
  Click();
}

void Lobby_Script::toleader() {
  Toast(Text(kServicesOffline));
  Click();
}

void Lobby_Script::toexit() { startRoutine(Quit()); }

ff::Routine Lobby_Script::Quit() {
  co_await ff::waitUnscaled(0.1f);
  engine().quit();
}

void Lobby_Script::Toast(const std::string& text) {
  if (!Label_Toast) return;
  Label_Toast->setText(text);
  SetShown(&Label_Toast->object(), true);
  toastLeft_ = Toast_Time;
}

std::span<const ff::OpEntry> Lobby_Script::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Lobby_Script::Btn_Lobby_>("Btn_Lobby_"), ff::op<&Lobby_Script::tox>("tox"),
      ff::op<&Lobby_Script::to_s_save>("to_s_save"), ff::op<&Lobby_Script::to_s_load>("to_s_load"),
      ff::op<&Lobby_Script::tosave>("tosave"), ff::op<&Lobby_Script::toload>("toload"),
      ff::op<&Lobby_Script::toweapon>("toweapon"), ff::op<&Lobby_Script::tochar>("tochar"),
      ff::op<&Lobby_Script::toplay>("toplay"), ff::op<&Lobby_Script::tomine>("tomine"),
      ff::op<&Lobby_Script::toupgrade>("toupgrade"), ff::op<&Lobby_Script::toarmor>("toarmor"),
      ff::op<&Lobby_Script::BTN_LANGUAGE>("BTN_LANGUAGE"),
      ff::op<&Lobby_Script::BTN_BGM>("BTN_BGM"), ff::op<&Lobby_Script::BTN_EFFECT>("BTN_EFFECT"),
      ff::op<&Lobby_Script::tofacebook>("tofacebook"), ff::op<&Lobby_Script::tocommu>("tocommu"),
      ff::op<&Lobby_Script::toreview>("toreview"), ff::op<&Lobby_Script::toachieve>("toachieve"),
      ff::op<&Lobby_Script::toleader>("toleader"), ff::op<&Lobby_Script::toexit>("toexit")};
  return table;
}
