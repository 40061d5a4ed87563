#pragma once
// The lobby: one state picks which of eight panels shows; its buttons jump to the game scenes,
// switch music and effects, choose the language, open links and the game services, and quit.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/routine.hpp"
#include "platform/widgets.hpp"
#include "record/gpc_save_load.hpp"

namespace lobby_state {
enum : int { Normal = 0, Option = 1, SignIn = 2, Review = 3, Exit = 4, Loading = 5, Save = 6, Load = 7 };
}

class Lobby_Script : public ff::Component, public CloudOutcome {
 public:
  FF_PER_ENGINE(Lobby_Script*, instance) = nullptr;
  int Lobby_State = lobby_state::Normal;

  ff::Object* UI_NORMAL = nullptr;
  ff::Object* UI_OPTION = nullptr;
  ff::Object* UI_GPC = nullptr;
  ff::Object* UI_REVIEW = nullptr;
  ff::Object* UI_EXIT = nullptr;
  ff::Object* UI_Loading = nullptr;
  ff::Object* UI_R_SAVE = nullptr;
  ff::Object* UI_R_LOAD = nullptr;
  ff::Sprite* SPRITE_BGM = nullptr;
  ff::Sprite* SPRITE_EFFECT = nullptr;
  std::string URL_FACEBOOK, URL_COMMU, URL_REVIEW;

  // A short message over the lobby (a button whose scene or service is not there yet); the
  // lobby hides it after Toast_Time seconds.
  ff::Label* Label_Toast = nullptr;
  float Toast_Time = 2.5f;

  // The sign-in panel: who is signed in where, and the button that fits.
  ff::Label* Label_Account = nullptr;
  ff::Label* Label_Folder = nullptr;
  ff::Object* OB_BTN_LOGIN = nullptr;
  ff::Object* OB_BTN_LOGOUT = nullptr;
  // Choosing the folder: the game's own, or one typed into the field; the line under them says
  // what the look at the folder found, and then how the sign-in went.
  ff::TextField* Field_Folder = nullptr;
  ff::Label* Label_Found = nullptr;
  // "While you were away", over the lobby after a catch-up until it is closed (null when there
  // was nothing to tell); the back key closes it first.
  ff::Object* UI_AWAY = nullptr;
  // The state the sign-in panel was opened from, where its Back returns.
  int GPC_From = lobby_state::Normal;
  // The load panel's question and, once the cloud answers, the two records side by side.
  ff::Object* OB_LOAD_ASK = nullptr;
  ff::Object* OB_LOAD_COMPARE = nullptr;
  std::array<std::vector<ff::Label*>, 2> Label_Compare;
  // Fills Label_Compare from the cloud text; false when there is nothing readable (set by the scene).
  std::function<bool(const std::string& cloud)> Compare;
  std::string Cloud_Text;  // the cloud text waiting for the player's choice

  // The scene's start is done as the lobby wakes: a tap in the scene's first frame reaches the
  // buttons before the components' starts, and must not be undone by them.
  void awake() override;
  void onDestroy() override;
  void update(float dt) override;

  void Btn_Lobby_(int i);
  void tox();
  void to_s_save();
  void to_s_load();
  void tosave();
  void toload();
  void to_cloud_apply();
  void tologin();
  void tologout();
  void to_own_folder();
  void to_typed_folder();
  void tox_gpc();
  void toweapon() { Jump("5_Weapon"); }
  void tochar() { Jump("6_Character"); }
  void toplay() { Jump("7_Select"); }
  void tomine() { Jump("10_Mine"); }
  void toupgrade() { Jump("11_Upgrade"); }
  void toarmor() { Jump("12_Armor"); }
  void BTN_LANGUAGE(int i);
  void BTN_BGM();
  void BTN_EFFECT();
  void tofacebook() { Link(URL_FACEBOOK); }
  void tocommu() { Link(URL_COMMU); }
  void toreview() { Link(URL_REVIEW); }
  void toachieve();
  void toleader();
  void toexit();

  void SetUI();
  void SetUI_Switches();
  void SetUI_Account();

  void saveend() override;
  void save_error() override;
  void loadend(const std::string& data) override;
  void loadend_error() override;
  void openend(bool ok, const std::string& error) override;
  void loginend(bool ok, const std::string& errorOrName) override;
  // The text shown when a button's scene or service is not there yet.
  void Toast(const std::string& text);

  std::span<const ff::OpEntry> ops() const override;

 private:
  void Click();
  void Jump(const char* scene);
  void Link(const std::string& url);
  ff::Routine Quit();
  // Signs in, or opens the slot, when the cloud call cannot go yet; true when it can.
  void refuseSave();
  void chooseFolder(const std::string& typed, bool own);
  float toastLeft_ = 0;
  bool shownSignedIn_ = false;
  std::string shownFolder_;
};
