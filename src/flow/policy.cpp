/*
 * Decides which consent panel to show, stores the answers in the preferences and moves on.
 * Policy_Main goes by the stored consent, the device language and the network country, and its way
 * onward runs through tonext, which stores the consent and starts the delayed scene change.
 * GDPR_Script is a separate screen with its own "GDPR" flag, and GDPR_YET_SCENE picks its scene by
 * the consent that tonext stored.
 */
#include "flow/policy.hpp"

#include <algorithm>

#include "flow/country_code.hpp"
#include "flow/open_link.hpp"
#include "flow/scene_change.hpp"
#include "platform/debug_log.hpp"

namespace {
void SetShown(ff::Object* o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

bool IsEuropeanCountry(std::string_view code) {
  static constexpr std::string_view kLower[] = {"gr", "nl", "dk", "de", "lv", "ro", "lu", "lt", "mt", "be", "bg",
                                                "se", "es", "sk", "is", "no", "si", "ie", "gb", "at", "it", "cz",
                                                "hr", "cy", "pt", "pl", "fr", "fi", "hu", "li", "ee"};
  for (std::string_view c : kLower) {
    if (code == c) return true;
    // The table is lower case, so each letter is shifted up for the second try: 'f' (102) - 97 +
    // 65 gives 70, 'F'. The size test comes first so that an empty or one-letter code is never
    // indexed past its end.
    if (code.size() == 2 && code[0] == c[0] - 'a' + 'A' && code[1] == c[1] - 'a' + 'A') return true;
  }
  return false;
}

bool IsEuropeanLanguage(std::string_view language) {
  static constexpr std::string_view kNames[] = {
      "Greek",         "Dutch",      "Danish",  "German", "Latvian",   "Romanian", "Letzebuergesch", "Lithuanian",
      "Bulgarian",     "Swedish",    "Spanish", "Slovak", "Slovenian", "Estonian", "Italian",        "Czech",
      "SerboCroatian", "Portuguese", "Polish",  "French", "Finnish",   "Hungarian"};
  return std::find(std::begin(kNames), std::end(kNames), language) != std::end(kNames);
}

void Policy_Main::start() {
  auto& prefs = engine().prefs();
  Agreed = prefs.getInt("GDPR_COUNTY_AGREE");
  Agreed_Korean = prefs.getInt("GDPR_AGREE_KOREA");
  State_All = 0;
  State_Policy = 0;
  URL_GDPR = URL_GDPR_ANDROID;
  SetUI_Policy();
  for (std::size_t i = 0; i < 2; ++i) SetShown(OB_CHECK_BTN_KOR[i], checked_kor[i]);

  if (Agreed != 0) {
    tonext();
    return;
  }
  switch (Get_Numb_Lanaguage()) {
    case 1:
      // Case 1 was chosen by language before the country was looked at, so once the Korean terms
      // are agreed the network still has to be checked here for the European consent.
      if (Agreed_Korean == 0) {
        State_Policy = 1;
        SetUI_Policy();
      } else if (!Check_Eu()) {
        tonext();
      } else {
        ShowEuropean();
      }
      break;
    case 2: ShowEuropean(); break;
    default: tonext(); break;
  }
}

void Policy_Main::update(float) {
  // The back key opens and closes the exit question; in state 2 it changes nothing.
  if (engine().input().backPressed) {
    if (State_All == 0)
      State_All = 1;
    else if (State_All == 1)
      State_All = 0;
  }
  // The panels are set from State_All on each update, which is why toexit and tox need only change
  // the number.
  switch (State_All) {
    case 0:
      SetShown(UI_0_ALL, true);
      SetShown(UI_1_EXIT, false);
      break;
    case 1:
      SetShown(UI_0_ALL, false);
      SetShown(UI_1_EXIT, true);
      break;
    case 2:
      SetShown(UI_0_ALL, false);
      SetShown(UI_1_EXIT, false);
      break;
    default: break;
  }
}

bool Policy_Main::Check_Eu() { return IsEuropeanCountry(NetworkCountryCode(engine())); }

int Policy_Main::Get_Numb_Lanaguage() {
  // Korean wins over the network: a Korean-language device on a German network gives 1, an English
  // one there gives 2, and an English one outside the listed countries gives 0.
  const int n = engine().device().language == "Korean" ? 1 : (Check_Eu() ? 2 : 0);
  DebugLine("Language Type : " + std::to_string(n));
  return n;
}

void Policy_Main::btn_korea_check(int n) {
  // The number indexes the two boxes below, so anything but 0 or 1 is dropped first.
  if (n < 0 || n > 1) return;
  checked_kor[static_cast<std::size_t>(n)] = !checked_kor[static_cast<std::size_t>(n)];
  for (std::size_t i = 0; i < 2; ++i) SetShown(OB_CHECK_BTN_KOR[i], checked_kor[i]);
  // The second tick is itself the agreement: with both boxes set the Korean consent is stored and
  // the screen moves on without another button.
  if (!checked_kor[0] || !checked_kor[1]) return;
  engine().prefs().setInt("GDPR_AGREE_KOREA", 1);
  Agreed_Korean = 1;
  if (!Check_Eu())
    tonext();
  else
    ShowEuropean();
}

void Policy_Main::ShowEuropean() {
  // Marks that the European panel was shown, not that it was accepted; acceptance is
  // "GDPR_COUNTY_AGREE", written in tonext.
  engine().prefs().setInt("GDPR_COUNTY", 1);
  State_Policy = 2;
  SetUI_Policy();
}

void Policy_Main::tonext() {
  State_Policy = 0;
  SetUI_Policy();
  // Also written for devices that were shown no panel, so the next run's start passes straight
  // through.
  engine().prefs().setInt("GDPR_COUNTY_AGREE", 1);
  Agreed = 1;
  if (passing_) return;  // one scene change, however often the buttons are tapped
  passing_ = true;
  startRoutine(PassOn());
}

ff::Routine Policy_Main::PassOn() {
  co_await ff::wait(0.2f);
  LoadSceneNamed(engine(), Next_Scene);
}

void Policy_Main::togdpr_site() { OpenLink(engine(), URL_GDPR); }
void Policy_Main::tomoregames() { OpenLink(engine(), URL_MOREGAMES); }

void Policy_Main::SetUI_Policy() {
  SetShown(UI_NONE, State_Policy == 0);
  SetShown(UI_CHECKIMG_KOREA, State_Policy == 1);
  SetShown(UI_CHECKING_GDPR, State_Policy == 2);
}

void GDPR_Script::start() {
  // TestMode shows the consent whatever the stored flag and the language say.
  if (TestMode || (engine().prefs().getInt("GDPR") == 0 && IsEuropeanLanguage(engine().device().language))) {
    Show();
    return;
  }
  SetShown(UI_NONE, true);
  SetShown(UI_EXIST, false);
  startRoutine(Skip());
}

void GDPR_Script::Show() {
  SetShown(UI_NONE, false);
  SetShown(UI_EXIST, true);
  SetShown(UI_GDPR_1, true);
  SetShown(UI_GDPR_2, false);
}

ff::Routine GDPR_Script::Skip() {
  co_await ff::wait(0.2f);
  LoadSceneNamed(engine(), NextScene);
}

// Stores the consent and turns to the second page; the scene changes only when toaccept_end is
// called.
void GDPR_Script::toaccept() {
  SetShown(UI_GDPR_1, false);
  SetShown(UI_GDPR_2, true);
  engine().prefs().setInt("GDPR", 1);
}

void GDPR_Script::toaccept_end() { LoadSceneNamed(engine(), NextScene); }
void GDPR_Script::topolicy() { OpenLink(engine(), URL_POLICY); }

void GDPR_YET_SCENE::toscene_go() {
  LoadSceneNamed(engine(), engine().prefs().getInt("GDPR_COUNTY_AGREE") != 0 ? NextScne_Agreed : NextScne);
}
