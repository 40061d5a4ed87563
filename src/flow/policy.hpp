#pragma once
// The first-run consent: the policy screen (Korean terms for Korean-language devices, the
// European consent for a European network, everyone else passes), the older consent screen that
// decides by the device language, and the scene switch that picks by the stored consent.
#include <array>
#include <string>
#include <string_view>

#include "platform/engine.hpp"
#include "platform/routine.hpp"
#include "platform/widgets.hpp"

class Policy_Main : public ff::Component {
 public:
  FF_PER_ENGINE(Policy_Main*, instance) = nullptr;
  std::string Next_Scene = "1_AD";
  std::string URL_GDPR_ANDROID, URL_GDPR_IOS, URL_GDPR, URL_MOREGAMES;
  int State_Policy = 0;  // 0 nothing shown, 1 Korean terms, 2 European consent
  int State_All = 0;     // 0 normal, 1 exit question, 2 neither panel
  std::array<bool, 2> checked_kor{};
  int Agreed = 0, Agreed_Korean = 0;

  ff::Object* UI_NONE = nullptr;
  ff::Object* UI_CHECKIMG_KOREA = nullptr;
  ff::Object* UI_CHECKING_GDPR = nullptr;
  ff::Object* UI_0_ALL = nullptr;
  ff::Object* UI_1_EXIT = nullptr;
  std::array<ff::Object*, 2> OB_CHECK_BTN_KOR{};

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void start() override;
  void update(float dt) override;

  bool Check_Eu();
  int Get_Numb_Lanaguage();
  void btn_korea_check(int n);
  void tonext();
  void toexit() { State_All = 1; }
  void tox() { State_All = 0; }
  void toquit() { engine().quit(); }
  void togdpr_site();
  void tomoregames();
  void SetUI_Policy();

  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&Policy_Main::btn_korea_check>("btn_korea_check"),
                                            ff::op<&Policy_Main::tonext>("tonext"),
                                            ff::op<&Policy_Main::toexit>("toexit"),
                                            ff::op<&Policy_Main::tox>("tox"),
                                            ff::op<&Policy_Main::toquit>("toquit"),
                                            ff::op<&Policy_Main::togdpr_site>("togdpr_site"),
                                            ff::op<&Policy_Main::tomoregames>("tomoregames")};
    return table;
  }

 private:
  void ShowEuropean();
  ff::Routine PassOn();
  bool passing_ = false;
};

// A network country code that asks for the European consent: the listed codes in lower or in
// upper case ("FR" and "fr", never "Fr").
bool IsEuropeanCountry(std::string_view code);
// A device language that asks for the older screen's consent.
bool IsEuropeanLanguage(std::string_view language);

class GDPR_Script : public ff::Component {
 public:
  bool TestMode = false;
  std::string NextScene;
  std::string URL_POLICY;
  ff::Object* UI_NONE = nullptr;
  ff::Object* UI_EXIST = nullptr;
  ff::Object* UI_GDPR_1 = nullptr;
  ff::Object* UI_GDPR_2 = nullptr;

  void start() override;
  void toaccept();
  void toaccept_end();
  void topolicy();
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&GDPR_Script::toaccept>("toaccept"),
                                            ff::op<&GDPR_Script::toaccept_end>("toaccept_end"),
                                            ff::op<&GDPR_Script::topolicy>("topolicy")};
    return table;
  }

 private:
  void Show();
  ff::Routine Skip();
};

class GDPR_YET_SCENE : public ff::Component {
 public:
  std::string NextScne, NextScne_Agreed;
  void toscene_go();
  std::span<const ff::OpEntry> ops() const override {
    static constexpr ff::OpEntry table[] = {ff::op<&GDPR_YET_SCENE::toscene_go>("toscene_go")};
    return table;
  }
};
