/*
 * Runs the options page: it shows the stored settings, changes them from the buttons, handles the
 * sign-in, and carries the record to and from the cloud, the clipboard and a file. A switch writes
 * its preference first and is then redrawn from the store, so the widgets hold no state of their
 * own. Cloud requests go out through GPC_SaveLoad and their answers return to the page, which
 * registers itself there as Outcome. A cloud load and an import meet in showCompare with the text
 * kept in Cloud_Text, and the record here is replaced just when the player confirms in
 * to_cloud_apply.
 */
#include "screens/game_script_option.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "activities/go_sheets.hpp"
#include "battle/battle_states.hpp"
#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/reward_offers.hpp"
#include "flow/frame_rate.hpp"
#include "flow/menu_text.hpp"
#include "flow/open_link.hpp"
#include "flow/services_choice.hpp"
#include "platform/clipboard.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/routine.hpp"
#include "platform/web.hpp"
#include "record/data_manager.hpp"
#include "record/gpc_save_load.hpp"
#include "record/pref_vault.hpp"
#include "record/record_limits.hpp"
#include "rules/data_base_script.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/pages_options.hpp"
#include "tables/data_table_manager.hpp"

namespace {

ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }

void click() { fx::Sound(fx::sound::Click); }
void clickSound() {
  if (EffectManager::instance) EffectManager::instance->AudioPlay_Click(0);
}
// The fallback stands in when the table is not loaded, lacks the number or holds an empty text for
// it. The number is looked for first, so the table is not asked for an entry it does not have.
std::string text(int n, const char* fallback) {
  if (DataTableManager::instance && DataTableManager::instance->refLanguage.count(n)) {
    const std::string& s = DataTableManager::instance->GetLanguageData(n);
    if (!s.empty()) return s;
  }
  return fallback;
}
void message(int n, const char* fallback, int kind) {
  if (EffectManager::instance) EffectManager::instance->SystemMessage(text(n, fallback), kind);
}
void picture(ff::Sprite* s, const char* name) {
  if (s) s->picture = name;
}
void tint(ff::Sprite* s, bool chosen, const ff::Color& other) {
  if (s) s->tint = chosen ? ff::Color::rgb(0x3ad13a) : other;
}
// Each language by its own name, the way its speakers look for it.
constexpr const char* kLanguageNames[11] = {"English",   "한국어",           "日本語",  "中文",
                                            "ไทย",       "Bahasa Indonesia", "Русский", "Tiếng Việt",
                                            "Português", "Deutsch",          "Türkçe"};

// The multi-upgrade choices 0..4 as the hero buttons buy them.
int multyCount(int n) { return R().Get_Upgrade_Multy_Numb(n); }

// The lowest share an auto-potion slider may stand for, 10%. The start lifts smaller stored values
// for display, and Change_Auto_Portion lifts them before storing.
constexpr float kSliderFloor = 0.1f;

// An amount as the game writes it; plain digits where the rules are not loaded (the lobby).
std::string amount(double v) {
  // The plain form drops the fraction: 1234.9 is written as 1234.
  return DataBaseScript::instance ? R().Get_String_Number_Gold(v) : std::to_string(static_cast<long long>(v));
}

}  // namespace

// A number outside 0..10 gives an empty text, not a null pointer, so the result can go straight to
// a label.
const char* LanguageName(int language) { return language >= 0 && language <= 10 ? kLanguageNames[language] : ""; }

RecordSummary Summarize(const GameData& g) {
  RecordSummary s;
  s.highestWave = g.MAX_DUNGEON;
  // A record with fewer than five hero levels fills the ones it has and leaves the rest of the
  // summary as it was made.
  for (std::size_t h = 0; h < 5 && h < g.HeroLv.size(); ++h) s.heroLevels[h] = g.HeroLv[h];
  s.gems = g.gem;
  s.keys = g.key;
  s.rebirths = g.MAX_REBIRTH;
  return s;
}

bool OpenLink(const std::string& url) {
  // Anything that is not a web address, or is longer than the limit, is refused here, before the
  // engine is asked to open it.
  if (!ff::web::IsWebAddress(url) || url.size() > ff::web::kMaxOpenedAddress) return false;
  return OpenLink(ff::Engine::current(), url);
}

// Option_Slider ------------------------------------------------------------------------------------

void Option_Slider::Set(float v) {
  // Moves the bar without telling Target, so code can place the slider without setting off its
  // operation; a player's drag goes through follow, which does tell it.
  value = std::clamp(v, 0.0f, 1.0f);
  if (Bar) Bar->value = value;
}

void Option_Slider::follow() {
  // The slider's position is taken as its middle: with a width of 200, a pointer 50 to the right
  // gives 50 / 200 + 0.5 = 0.75, and one 150 to the right gives 1.25, which Set cuts to 1.
  const float x = engine().input().position.x - object().worldPosition().x;
  Set(x / width + 0.5f);
  // Sent after Set, because the receiver reads the new value from the slider; the message itself
  // carries just the index.
  if (Target) Target->send(Op, Index);
}

void Option_Slider::onPointer(ff::PointerEvent e) {
  if (e == ff::PointerEvent::Press) {
    dragging_ = true;
    follow();
  } else if (e == ff::PointerEvent::Release || e == ff::PointerEvent::Click) {
    // Release and click can both follow one press. The first ends the drag, and the second then
    // finds dragging_ false and sends nothing.
    if (dragging_) follow();
    dragging_ = false;
  }
}

void Option_Slider::update(float) {
  if (!dragging_) return;
  // The drag also ends when the pointer is no longer held, whether or not a release reached this
  // slider; otherwise the bar would go on following the pointer.
  if (!engine().input().held) {
    dragging_ = false;
    return;
  }
  follow();
}

// Game_Script_Option -------------------------------------------------------------------------------

void Game_Script_Option::awake() {
  instance = this;
  // From here on the answers to saving, loading and signing in come to this page.
  GPC_SaveLoad::Instance().Outcome = this;
  // The review page comes from the game's configuration when the scene sets none.
  if (URL_REVIEW.empty()) URL_REVIEW = PromotionSettings::Of(engine()).review_url;
}

void Game_Script_Option::onDestroy() {
  if (instance == this) instance = nullptr;
  // Just the page still registered takes itself out, so a newer page that has already taken over
  // keeps receiving the answers.
  if (GPC_SaveLoad::HasInstance() && GPC_SaveLoad::Instance().Outcome == this)
    GPC_SaveLoad::Instance().Outcome = nullptr;
}

bool Game_Script_Option::signedIn() const { return GPC_SaveLoad::Instance().IsLogined(); }

void Game_Script_Option::start() {
  // This link needs language 1, Korean in the table above, as well as an address; the others need
  // just their address.
  show(OB_BTN_NAVER, prefs().getInt("Language") == 1 && !URL_NAVER.empty());
  show(OB_BTN_FACEBOOK, !URL_FACEBOOK.empty());
  show(OB_BTN_COMMU, !URL_COMMU.empty());
  show(OB_BTN_REVIEW, !URL_REVIEW.empty());
  // Repeats the conditions of the four buttons above. A new link must be added in both places, or
  // its row may vanish while the button should show.
  const bool links = !URL_FACEBOOK.empty() || !URL_COMMU.empty() || !URL_REVIEW.empty() ||
                     (prefs().getInt("Language") == 1 && !URL_NAVER.empty());
  show(OB_LINKS, links);
  // With no link to show, the whole row is taken off its scrolling page as well as hidden.
  if (!links && OB_LINKS && OB_LINKS->parent())
    if (auto* page = OB_LINKS->parent()->get<Scroll_Page>()) page->Drop(*OB_LINKS);
  picture(Sprite_Sound_Icon, prefs().getInt("bgmoff") != 0 ? "volume-off" : "volume-on");
  picture(Sprite_Effect_Icon, prefs().getInt("effectoff") != 0 ? "off" : "on");
  SetUI_Switches();
  for (std::size_t n = 0; n < Slider_Potion_Auto.size(); ++n) {
    // A value below the floor is lifted for display alone; the store keeps it until the slider is
    // used. The percent is rounded, not cut, so a product a hair under 30 still reads 30%.
    const float v = prefs().getFloat(R().String_Auto_Potion_Value[n]);
    if (Slider_Potion_Auto[n]) Slider_Potion_Auto[n]->Set(std::max(v, kSliderFloor));
    if (n < Label_Potion_Value.size() && Label_Potion_Value[n])
      Label_Potion_Value[n]->setText(std::to_string(static_cast<int>(std::lround(std::max(v, kSliderFloor) * 100))) +
                                     "%");
  }
  startRoutine(WaitInfor());
  if (FrameManager::instance) FrameManager::instance->SetFrame();
  Check_Review();
  SetUI_Panel();
  Change_Player_Speed_Time();
  GPC_SaveLoad::Instance().Check_Data_Opened();
  Check_Auto_Login_Lobby();
  SetUI_Account();
  if (Field_Folder) Field_Folder->setValue(prefs().getString(services_pref::Folder));
}

ff::Routine Game_Script_Option::WaitInfor() {
  co_await ff::wait(0.1f);
  SetUI_INFOR();
}

// The account row follows the sign-in as it comes and goes.
void Game_Script_Option::update(float) {
  // The comparison is on screen but its popup has been closed or replaced. The text waiting to be
  // applied is forgotten and the popup goes back to its question, so a later opening cannot apply
  // an old save.
  if (OB_LOAD_COMPARE && OB_LOAD_COMPARE->activeSelf() && Game_Script::instance &&
      Game_Script::instance->Popup_State != battle_popup::LoadConfirm) {
    Cloud_Text.clear();
    show(OB_LOAD_COMPARE, false);
    show(OB_LOAD_ASK, true);
  }
  // Fills the lines once, on the frame the popup is first seen open; dataShown_ remembers the
  // state of the frame before.
  if (Game_Script::instance && Game_Script::instance->Popup_State == battle_popup::DataInfo && !dataShown_)
    SetUI_DataInfor();
  dataShown_ = Game_Script::instance && Game_Script::instance->Popup_State == battle_popup::DataInfo;
  const bool in = signedIn();
  const std::string folder = ff::gameServices().Folder();
  // SetUI_Account notes what it has shown, so the row is redrawn on a change of sign-in or folder
  // and not on every frame.
  if (in != shownSignedIn_ || folder != shownFolder_) SetUI_Account();
}

void Game_Script_Option::SetUI_Switches() {
  // These three keys, like "bgmoff" and "effectoff", are stored the other way round: nonzero means
  // off, so a store without them shows everything on. "BG_SAVE_CPU" and the auto skill and potion
  // keys are stored directly, the first with a default of 1.
  picture(Sprite_DamageText, prefs().getInt("Q_TEXTIMG") != 0 ? "BTN_OFF" : "BTN_ON");
  picture(Sprite_GoldObject, prefs().getInt("Q_GOLD") != 0 ? "BTN_OFF" : "BTN_ON");
  picture(Sprite_GlowObject, prefs().getInt("Q_GLOW") != 0 ? "BTN_OFF" : "BTN_ON");
  picture(Sprite_BgSaveCpu, prefs().getInt("BG_SAVE_CPU", 1) != 0 ? "BTN_ON" : "BTN_OFF");
  picture(Sprite_Sound_Icon, prefs().getInt("bgmoff") != 0 ? "volume-off" : "volume-on");
  picture(Sprite_Effect_Icon, prefs().getInt("effectoff") != 0 ? "off" : "on");
  const int fps = prefs().getInt("fps");
  for (std::size_t i = 0; i < Sprite_Fps.size(); ++i)
    tint(Sprite_Fps[i], static_cast<int>(i) == fps, ff::colors::white);
  const int lang = prefs().getInt("Language");
  for (std::size_t i = 0; i < Sprite_Language_Color.size(); ++i)
    tint(Sprite_Language_Color[i], static_cast<int>(i) == lang, ff::Color::rgb(0x8a8a8a));
  for (std::size_t n = 0; n < Sprite_SkillAuto.size(); ++n)
    picture(Sprite_SkillAuto[n], prefs().getInt(R().String_Auto_Skill[n]) != 0 ? "BTN_ON" : "BTN_OFF");
  for (std::size_t n = 0; n < Sprite_Potion_Auto.size(); ++n)
    picture(Sprite_Potion_Auto[n], prefs().getInt(R().String_Auto_Potion[n]) != 0 ? "BTN_ON" : "BTN_OFF");
  if (Label_Language && DataTableManager::instance) Label_Language->setText(LanguageName(lang));
}

void Game_Script_Option::SetUI_WideCam() {
  const int w = prefs().getInt("WideCam");
  // A stored zoom outside the table of 0..3 leaves the camera and its buttons as they are; the
  // next tocam press brings it back to 0.
  if (w < 0 || w > 3) return;
  const WideCamZoom& z = kWideCamZooms[w];
  const ff::Camera view = WideCamView(z);
  engine().camera().halfHeight = view.halfHeight;
  engine().camera().position = view.position;
  if (Label_Cam) Label_Cam->setText(z.label);
  picture(Sprite_Btn_Cam, z.picture);
  // Zoom 0 is the normal view; any of the others counts as the wide view being on.
  picture(Sprite_ONOFF_Wide, w == 0 ? "BTN_OFF" : "BTN_ON");
}

void Game_Script_Option::SetUI_Panel() {
  SetUI_WideCam();
  const int chosen = prefs().getInt("UPGRADE_MULTY");
  // The first labels each show their own choice's count, while the ones after them all show the
  // count now chosen.
  for (std::size_t n = 0; n < Label_Option_Upgrade_Multy.size(); ++n)
    if (Label_Option_Upgrade_Multy[n])
      Label_Option_Upgrade_Multy[n]->setText(ff::cat("+", multyCount(static_cast<int>(n))));
  for (ff::Label* l : Label_Upgrade_Multy)
    if (l) l->setText(ff::cat("+", multyCount(chosen)));
  for (std::size_t n = 0; n < Sprite_Option_Upgrade_Multy.size(); ++n)
    tint(Sprite_Option_Upgrade_Multy[n], static_cast<int>(n) == chosen, ff::Color::rgb(0x8a8a8a));
  // Stored the other way round: 0, also the value of a missing key, means the speed-up is on.
  picture(Sprite_OnOff_Player_TimeSpeed, prefs().getInt("Player_TimeSpeed") == 0 ? "BTN_ON" : "BTN_OFF");
}

void Game_Script_Option::SetUI_INFOR() {
  const std::string name = SocialManager::Instance().CheckGPC();
  GameData& g = rec();
  // The sign-in name is taken just when the record has none, so a name already kept is not
  // replaced. It is saved at once, through the battle if one is running, otherwise directly.
  if ((!g.UserName || g.UserName->empty()) && !name.empty()) {
    g.UserName = name;
    if (Game_Script::instance)
      Game_Script::instance->PLAYDATASAVE();
    else
      DataManager::Instance().SaveData();
  }
  const std::string& model = engine().device().model;
  // The first four characters of the device model, taken from models of five or more: ABCDE gives
  // ABCD, while ABCD gives nothing and leaves the brackets empty.
  const std::string code = model.size() >= 5 ? model.substr(0, 4) : std::string();
  UserName_String = ff::cat("ID : ", g.playerName.value_or(""), " (", code, ")");
  GPCNAME_String = name;
  if (PlayerName) PlayerName->setText(UserName_String);
  SetUI_Account();
}

void Game_Script_Option::SetUI_Account() {
  // Noted before drawing: update compares against these two values to know when the row is out of
  // date.
  shownSignedIn_ = signedIn();
  shownFolder_ = ff::gameServices().Folder();
  if (GPCNAME)
    GPCNAME->setText(shownSignedIn_ ? GPC_SaveLoad::Instance().Get_User_Name() : text(1375, "Not signed in"));
  if (Label_Folder) {
    // While signed out there is no live folder to name, so the one kept in the settings is shown;
    // a dash stands for none.
    const std::string folder = shownSignedIn_ ? shownFolder_ : prefs().getString(services_pref::Folder);
    Label_Folder->setText(text(1398, "Services folder") + ": " + (folder.empty() ? std::string("-") : folder));
  }
  show(OB_BTN_LOGIN, !shownSignedIn_);
  show(OB_BTN_LOGOUT, shownSignedIn_);
}

void Game_Script_Option::SetUI_DataInfor() {
  const GameData& g = rec();
  const std::string lines[4] = {
      UserName_String.empty() ? ff::cat("ID : ", g.playerName.value_or("")) : UserName_String,
      text(219, "Player") + ": " +
          (signedIn() ? GPC_SaveLoad::Instance().Get_User_Name() : text(1375, "Not signed in")),
      text(1398, "Services folder") + ": " + (ff::gameServices().Folder().empty() ? "-" : ff::gameServices().Folder()),
      text(1391, "Cloud save") + ": " + ff::LocalTimeText(ff::gameServices().SlotWrittenAt())};
  // Limited by both the labels present and the four lines, so a page with fewer labels shows the
  // first ones.
  for (std::size_t i = 0; i < Label_Data_Infor.size() && i < 4; ++i)
    if (Label_Data_Infor[i]) SetFitted(Label_Data_Infor[i], lines[i]);
}

void Game_Script_Option::Change_Player_Speed_Time() {
  // The help overlay keeps the game frozen until it closes, and then applies the speed itself.
  if (Game_Script_UI::instance && Game_Script_UI::instance->UI_State_All == menu_overlay::Help) return;
  // The floor of 1 keeps a smaller speed from the rules from slowing or stopping the game.
  engine().time().timeScale = std::max(1.0f, R().Get_Player_TimeSpeed());
}

void Game_Script_Option::Check_Auto_Login_Lobby() {
  // A successful sign-in turns automatic sign-in on; tologout is what sets it back to 0. Nothing
  // is written when it is already on.
  if (prefs().getInt(services_pref::AutoLogin) == 0 && SocialManager::Instance().Logined())
    prefs().setInt(services_pref::AutoLogin, 1);
}

// Asked only where there is a page to review the game on: without one the request waits (and
// "REVIEW" stays 0) until one is configured.
void Game_Script_Option::Check_Review() {
  const GameData& g = rec();
  if (URL_REVIEW.empty()) return;
  if (!g.Dungeon_Clear.empty() && g.Dungeon_Clear[0] > 0 && prefs().getInt("REVIEW") == 0) {
    // Stored before the page opens, so the request does not come back at the next start, whatever
    // the player answers.
    prefs().setInt("REVIEW", 1);
    if (Game_Script_UI::instance) {
      Game_Script_UI::instance->UI_State_All = menu_overlay::Review;
      Game_Script_UI::instance->SETUI();
    }
  }
}

void Game_Script_Option::setPopup(int state) {
  if (Game_Script::instance) Game_Script::instance->Popup_State = state;
}

// A missing key reads as 0, so the first press stores 1. That suits keys whose default is 0;
// "BG_SAVE_CPU" defaults to 1 and therefore has a toggle of its own.
void Game_Script_Option::toggle(const char* key) { prefs().setInt(key, prefs().getInt(key) != 0 ? 0 : 1); }

// Buttons ------------------------------------------------------------------------------------------

void Game_Script_Option::tocam() {
  clickSound();
  const int w = prefs().getInt("WideCam");
  // Steps through 0, 1, 2, 3 and back to 0; a value out of range also starts again at 0.
  prefs().setInt("WideCam", w >= 3 || w < 0 ? 0 : w + 1);
  SetUI_WideCam();
}

void Game_Script_Option::Btn_wide() {
  clickSound();
  // Switches between the normal view and the first wide one: zoom 3 goes to 0, and the next press
  // gives 1, not 3.
  prefs().setInt("WideCam", prefs().getInt("WideCam") == 0 ? 1 : 0);
  SetUI_Panel();
}

void Game_Script_Option::Btn_Player_TimeSpeed() {
  clickSound();
  toggle("Player_TimeSpeed");
  SetUI_Panel();
  // The redraw above changes just the picture; this applies the new speed to the running game.
  Change_Player_Speed_Time();
}

void Game_Script_Option::BTN_LANGUAGE(int i) {
  click();
  if (i < 0 || i > 10) return;
  prefs().setInt("Language", i);
  // The running battle ends with the scene change below, so its progress is stored first.
  if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
  engine().loadScene("Loading");
}

void Game_Script_Option::BTN_toFPS(int n) {
  click();
  prefs().setInt("fps", n);
  SetUI_Switches();
  if (FrameManager::instance) FrameManager::instance->SetFrame();
}

void Game_Script_Option::BTN_EFFECT() {
  click();
  toggle("effectoff");
  SetUI_Switches();
}

void Game_Script_Option::BTN_BGM() {
  click();
  if (prefs().getInt("bgmoff") != 0) {
    // The flag is stored before the music player is called, in both branches, so the store already
    // agrees with what is about to play.
    prefs().setInt("bgmoff", 0);
    if (InGameBgm::instance) InGameBgm::instance->ONBGM();
  } else {
    prefs().setInt("bgmoff", 1);
    if (InGameBgm::instance) InGameBgm::instance->OFFBGM();
  }
  SetUI_Switches();
}

void Game_Script_Option::BTN_DAMAGE_TEXT() {
  click();
  toggle("Q_TEXTIMG");
  SetUI_Switches();
}
void Game_Script_Option::BTN_GOLD_OBJECT() {
  click();
  toggle("Q_GOLD");
  SetUI_Switches();
}
void Game_Script_Option::BTN_GLOW_OBJECT() {
  click();
  toggle("Q_GLOW");
  SetUI_Switches();
}
// On unless turned off: the window draws a few frames a second while another one has the focus.
void Game_Script_Option::BTN_BG_SAVE_CPU() {
  click();
  prefs().setInt("BG_SAVE_CPU", prefs().getInt("BG_SAVE_CPU", 1) != 0 ? 0 : 1);
  SetUI_Switches();
}

void Game_Script_Option::BTN_upgrade_multy(int n) {
  click();
  prefs().setInt("UPGRADE_MULTY", n);
  SetUI_Panel();
  // The menu is redrawn as well, because its hero buttons buy by the count just chosen.
  if (Game_Script_UI::instance) Game_Script_UI::instance->SETUI();
}

void Game_Script_Option::autoskill(int n) {
  clickSound();
  // The number comes from a widget and is used as an index below, so anything outside 0..4 is
  // ignored.
  if (n < 0 || n > 4) return;
  toggle(R().String_Auto_Skill[static_cast<std::size_t>(n)].c_str());
  SetUI_Switches();
}

void Game_Script_Option::autopotion(int n) {
  click();
  if (n < 0 || n > 4) return;
  toggle(R().String_Auto_Potion[static_cast<std::size_t>(n)].c_str());
  SetUI_Switches();
}

void Game_Script_Option::Change_Auto_Portion(int n) {
  if (n < 0 || n > 4) return;
  const auto s = static_cast<std::size_t>(n);
  Option_Slider* slider = s < Slider_Potion_Auto.size() ? Slider_Potion_Auto[s] : nullptr;
  // Without a slider the stored value is taken, so the call still applies the floor and the
  // rounding to it.
  float v = slider ? slider->value : prefs().getFloat(R().String_Auto_Potion_Value[s]);
  if (v < kSliderFloor) {
    v = kSliderFloor;
    // Puts the handle back at 10%. Set does not notify, so this does not call the method again.
    if (slider) slider->Set(v);
  }
  // Whole percents: the value shown is the value kept.
  v = std::round(v * 100.0f) / 100.0f;
  // A slider at 0.437 is kept as 0.44 and shown as 44%; one at 0.04 is kept as 0.1 and shown as
  // 10%.
  prefs().setFloat(R().String_Auto_Potion_Value[s], v);
  if (s < Label_Potion_Value.size() && Label_Potion_Value[s])
    Label_Potion_Value[s]->setText(std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
}

// The cloud save is offered from floor 10: the refusal comes before the question, in one tap.
bool Game_Script_Option::cloudSaveOpen() {
  if (rec().MAX_DUNGEON >= kCloudSaveFloor) return true;
  message(1380, "Reach floor 10 to save to the cloud", fx::message::Refusal);
  fx::Sound(fx::sound::Error);
  // A refusal also closes whatever popup was open, so a caller needs only to return on false.
  setPopup(battle_popup::None);
  return false;
}

void Game_Script_Option::tosave_popup() {
  if (!cloudSaveOpen()) return;
  if (Game_Script::instance) Game_Script::instance->tosave_popup();
}

// One tap: the sign-in and the slot's opening, as far as they are needed, then the save, while
// the wait popup shows.
void Game_Script_Option::tosave() {
  // Asked again although tosave_popup has asked: this operation can be called by its own name,
  // without that popup.
  if (!cloudSaveOpen()) return;
  click();
  // Put up before the request. Should the answer come at once, it closes the popup, and setting it
  // afterwards would leave it standing.
  setPopup(battle_popup::CloudWait);
  GPC_SaveLoad::Instance().WhenReady([this] {
    if (Game_Script_UI::instance) Game_Script_UI::instance->tox_charinfor();
    // Brings the battle's progress into the record before the record is sent.
    if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
    DataManager::Instance().SaveData_Cloud();
  });
}

void Game_Script_Option::toload() {
  click();
  setPopup(battle_popup::CloudWait);
  GPC_SaveLoad::Instance().WhenReady([this] {
    if (Game_Script_UI::instance) Game_Script_UI::instance->tox_charinfor();
    // The record here is stored as it stands, so the comparison and the restore point show it.
    if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
    GPC_SaveLoad::Instance().Load_Cloud();
  });
}

void Game_Script_Option::to_s_save() { click(); }
void Game_Script_Option::to_s_load() { click(); }

void Game_Script_Option::saveend() {
  // Ends the wait that tosave began; save_error does the same for a failed save, so either answer
  // takes the popup away.
  message(1381, "Data Save (Complete)", fx::message::Refusal);
  setPopup(battle_popup::None);
}

void Game_Script_Option::save_error() {
  message(1382, "save_error", fx::message::Gain);
  setPopup(battle_popup::None);
}

// Returns false for an empty or unreadable text before any label is touched, so the columns keep
// what they showed. The reading throws on bad data, which is turned into the same false.
bool FillCloudCompare(const std::string& data, const std::array<std::vector<ff::Label*>, 2>& columns) {
  if (data.empty()) return false;
  GameData cloud;
  try {
    cloud = PrefVaultPro2::GetClass_String<GameData>("gameData", data);
  } catch (const std::exception&) {
    return false;
  }
  FillRecordCompare(cloud, ff::LocalTimeText(ff::gameServices().SlotWrittenAt()), columns);
  return true;
}

void FillRecordCompare(const GameData& other, const std::string& otherSaved,
                       const std::array<std::vector<ff::Label*>, 2>& columns) {
  // Index 0 is the record here and index 1 the other one, in the summaries, the times, the values
  // and the label columns alike.
  const RecordSummary sides[2] = {Summarize(rec()), Summarize(other)};
  const std::string times[2] = {ff::LocalTimeText(ff::gameServices().NowMs()), otherSaved};
  std::array<std::vector<std::string>, 2> values;
  for (std::size_t c = 0; c < 2; ++c) {
    const RecordSummary& s = sides[c];
    std::vector<std::string>& v = values[c];
    // The order of these values is the order the labels must have: highest wave, hero levels,
    // gems, keys, rebirths, time of saving. A new row has to be added at the same place in the
    // page's columns.
    v = {std::to_string(s.highestWave)};
    for (int lv : s.heroLevels) v.push_back(std::to_string(lv));
    v.push_back(amount(s.gems));
    v.push_back(amount(s.keys));
    v.push_back(std::to_string(s.rebirths));
    v.push_back(times[c]);
  }
  // Only what differs stands out: the cloud's value is green where it is not the one here.
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t i = 0; i < columns[c].size() && i < values[c].size(); ++i) {
      ff::Label* l = columns[c][i];
      if (!l) continue;
      SetFitted(l, values[c][i]);
      // The written texts are compared, not the numbers, so two amounts that shorten to the same
      // text stay white. White is set explicitly because the labels may still be green from an
      // earlier comparison.
      l->color = c == 1 && values[1][i] != values[0][i] ? ff::Color::rgb(0x99ff00) : ff::colors::white;
    }
}

// The cloud text is shown beside the record here before anything changes; an empty or
// unreadable one ends the load with nothing changed.
void Game_Script_Option::loadend(const std::string& data) {
  // Cleared first, so after a load that fails there is no older text left for to_cloud_apply.
  Cloud_Text.clear();
  if (!FillCloudCompare(data, Label_Compare)) {
    // An empty slot is nothing to load: LoadData_Cloud would ignore it.
    DataManager::Instance().LoadData_Cloud(data);
    return loadend_error();
  }
  // Kept as the received text, not as the record read from it, because applying it goes through
  // LoadData_Cloud, which takes the text.
  Cloud_Text = data;
  showCompare(false);
}

// The comparison popup, titled for the cloud or for an imported save.
void Game_Script_Option::showCompare(bool imported) {
  auto caption = [imported](ff::Label* l, int cloudText, const char* cloudFallback, int importText,
                            const char* importFallback) {
    if (!l) return;
    l->text = imported ? text(importText, importFallback) : text(cloudText, cloudFallback);
    // A caption not shown yet takes its text when it first shows: the same one.
    if (auto* c = l->object().get<MenuCaption>()) c->CSVNUM = imported ? importText : cloudText;
  };
  caption(Label_Load_Title, 1389, "Load the cloud save here?", 2011, "Load the imported save here?");
  caption(Label_Compare_Other, 1391, "Cloud save", 2012, "Imported save");
  caption(Label_Compare_Apply, 1392, "Use the cloud save", 2013, "Use the imported save");
  // Question and comparison share one popup, so one is hidden as the other shows; update and
  // to_cloud_apply switch them back.
  show(OB_LOAD_ASK, false);
  show(OB_LOAD_COMPARE, true);
  // Belongs to showing the comparison: during a battle, update drops the kept text as soon as the
  // comparison is visible under any other popup state.
  setPopup(battle_popup::LoadConfirm);
}

// Removes white space anywhere, not just at the ends, since a long text may be broken into lines
// on its way through other programs. It also takes off the newline that toexport_file adds. White
// space alone becomes an empty text, which counts as no save.
std::string SaveTextPasted(const std::string& pasted) {
  std::string out;
  out.reserve(pasted.size());
  for (char c : pasted)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') out.push_back(c);
  return out;
}

// Gives the message for the player, or nothing when the save can be used. The checks go from cheap
// to costly: empty, too large, unreadable, out of range, so an oversized text is refused before it
// is decoded. After a range refusal the output record already holds the refused values, so it may
// be used just when nothing is returned.
std::optional<std::string> SaveTextRefusal(const std::string& stored, GameData& read) {
  if (stored.empty()) return text(2007, "There is no save on the clipboard or in the save file.");
  if (stored.size() > record::kMaxStoredValue)
    return text(2008, "The save is larger than the game reads; nothing was changed.");
  try {
    read = PrefVaultPro2::GetClass_String<GameData>(DataManager::kRecordKey, stored);
  } catch (const record::RecordError& e) {
    return text(2009, "The save could not be read; nothing was changed.") + " (" + e.what() + ")";
  }
  // A text can be read without fault and still hold values the game cannot work with, so the range
  // check is a step of its own.
  if (auto problem = record::OutOfRange(read))
    return text(2010, "The save holds what the game cannot use; nothing was changed.") + " (" + *problem + ")";
  return std::nullopt;
}

// The stored value of the record as it stands, on the clipboard.
void Game_Script_Option::toexport_save() {
  click();
  // The battle's progress is written into the record first; otherwise the export would hold the
  // state of the last save.
  if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
  const std::string stored = PrefVaultPro2::GetStringData(DataManager::kRecordKey, DataManager::Instance().gameData);
  if (!ff::setClipboardText(stored)) {
    message(2004, "The clipboard refused the save.", fx::message::Refusal);
    fx::Sound(fx::sound::Error);
    return;
  }
  message(2003, "The save is on the clipboard.", fx::message::Refusal);
}

// The same text in the save file of the profile (the player's alone: 0600).
void Game_Script_Option::toexport_file() {
  click();
  const std::filesystem::path file = ff::saveTextFile();
  if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
  try {
    // A profile without a save file is raised as a file error, so it shares the message and the
    // sound of a failed write.
    if (file.empty()) throw ff::FileError(file, "no save file here", false);
    ff::writePrivateFile(
        file, PrefVaultPro2::GetStringData(DataManager::kRecordKey, DataManager::Instance().gameData) + "\n");
  } catch (const ff::FileError& e) {
    ff::log::warn("the save could not be written to a file: ", e.what());
    message(2006, "The save could not be written to a file.", fx::message::Refusal);
    fx::Sound(fx::sound::Error);
    return;
  }
  if (EffectManager::instance)
    EffectManager::instance->SystemMessage(text(2005, "The save is written to") + " " + file.string(),
                                           fx::message::Refusal);
}

// The clipboard's save, else the save file's, shown beside the record here; refused, naming
// why, as the store's import refuses it. Nothing changes before the player chooses.
void Game_Script_Option::toimport_save() {
  click();
  // An earlier comparison is dropped at once, so a refused import cannot leave its text ready to
  // apply.
  Cloud_Text.clear();
  // The record here is stored as it stands, so the comparison and the restore point show it.
  if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
  // The clipboard goes first, and the file is read just when nothing is left of the clipboard's
  // text. Other text on the clipboard is therefore refused below, and the file is not tried in its
  // place.
  std::string stored = SaveTextPasted(ff::clipboardText());
  // A clipboard text has no time of saving, so the dash stays; a file replaces it with its own
  // time.
  std::string saved = "-";
  const std::filesystem::path file = ff::saveTextFile();
  std::error_code ec;
  // Asked with an error code, so a path that cannot be examined counts as no file and does not
  // throw.
  if (stored.empty() && !file.empty() && std::filesystem::exists(file, ec)) {
    try {
      // A little more than the store reads, so an oversized file is refused as too large.
      stored = SaveTextPasted(ff::readRegularFile(file, record::kMaxStoredValue + 4096));
      const auto written = std::filesystem::last_write_time(file, ec);
      // Failing to learn the time is no reason to refuse the save; the dash stays in the
      // comparison.
      if (!ec) {
        // The file clock may count from another starting point than the system clock, so the time
        // is converted before it is turned into milliseconds.
        const auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
        saved = ff::LocalTimeText(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
      }
    } catch (const ff::FileError& e) {
      if (EffectManager::instance)
        EffectManager::instance->SystemMessage(
            text(2009, "The save could not be read; nothing was changed.") + " (" + e.what() + ")",
            fx::message::Refusal);
      fx::Sound(fx::sound::Error);
      return;
    }
  }
  GameData imported;
  // Any refusal leaves Cloud_Text empty and the comparison closed; the reason is shown as it was
  // given.
  if (auto why = SaveTextRefusal(stored, imported)) {
    if (EffectManager::instance) EffectManager::instance->SystemMessage(*why, fx::message::Refusal);
    fx::Sound(fx::sound::Error);
    return;
  }
  FillRecordCompare(imported, saved, Label_Compare);
  // Kept as the last step, after the text has passed the checks and filled the comparison from its
  // decoded record.
  Cloud_Text = std::move(stored);
  showCompare(true);
}

// The player chose the cloud copy: the record here becomes a restore point in the same save.
void Game_Script_Option::to_cloud_apply() {
  click();
  if (Cloud_Text.empty()) return;
  DataManager& dm = DataManager::Instance();
  // Must come before the load, which makes the save that the restore point goes into; asked for
  // afterwards, it would hold the wrong record.
  dm.KeepRestorePointWithNextSave();
  // The text is taken out as it is handed over, so a second press finds it empty and returns above
  // without loading twice.
  const bool loaded = dm.LoadData_Cloud(std::exchange(Cloud_Text, {}));
  // The popup goes back to its question whether or not the load worked, ready for its next
  // opening.
  show(OB_LOAD_COMPARE, false);
  show(OB_LOAD_ASK, true);
  if (!loaded) return loadend_error();
  message(1383, "Data Load (Complete)", fx::message::Refusal);
  setPopup(battle_popup::CloudWait);  // nothing of this battle saves over it before it reloads
  engine().loadScene("Loading");
}

void Game_Script_Option::loadend_error() {
  message(1384, "EMPTY_DATA", fx::message::Gain);
  setPopup(battle_popup::None);
}

// The second argument is the player's name on success and the error on failure.
void Game_Script_Option::loginend(bool ok, const std::string& errorOrName) {
  SetUI_Account();
  // Changes the line just where it already says something, as it does after a folder was chosen,
  // so a sign-in from elsewhere does not write into an empty line.
  if (Label_Found && !Label_Found->text.empty())
    Label_Found->setText(ok ? text(1503, "Signed in as") + " " + errorOrName : text(1859, "Sign-in failed"));
  if (ok) {
    Check_Auto_Login_Lobby();
    SetUI_INFOR();
    return;
  }
  // Closes the wait popup alone: if the player has opened something else by now, that stays.
  if (Game_Script::instance && Game_Script::instance->Popup_State == battle_popup::CloudWait)
    setPopup(battle_popup::None);
  // What went wrong is in the log; the player reads it in the game's words.
  message(1859, "Sign-in failed: the services folder could not be used.", fx::message::Refusal);
}

void Game_Script_Option::openend(bool ok, const std::string& error) {
  // Success needs no answer here, since the action given to WhenReady carries on by itself. A
  // failure ends that wait, so the popup must be closed.
  if (ok) return;
  if (Game_Script::instance && Game_Script::instance->Popup_State == battle_popup::CloudWait)
    setPopup(battle_popup::None);
  message(1382, "save_error", fx::message::Gain);
  (void)error;
}

void Game_Script_Option::openLink(const std::string& url) {
  click();
  // Goes through the checked function above, so an empty or unsuitable address opens nothing.
  OpenLink(url);
}
void Game_Script_Option::tofacebook() { openLink(URL_FACEBOOK); }
void Game_Script_Option::tocommu() { openLink(URL_COMMU); }
void Game_Script_Option::toreview() { openLink(URL_REVIEW); }
void Game_Script_Option::tonaver() { openLink(URL_NAVER); }

void Game_Script_Option::toachieve() {
  click();
  SocialManager::Instance().ShowAcheve();
}
void Game_Script_Option::toleader() {
  click();
  // Turns automatic sign-in back on if it was off while the player is in fact signed in; tologin
  // does the same.
  if (signedIn()) Check_Auto_Login_Lobby();
  SocialManager::Instance().ShowRanks();
}
void Game_Script_Option::tologin() {
  click();
  if (signedIn()) Check_Auto_Login_Lobby();
  SocialManager::Instance().Login_Go();
}
void Game_Script_Option::to_own_folder() {
  click();
  const std::string own = services_choice::OwnFolder(engine());
  // Without a profile there is no folder to offer, so the choice ends here with the stored one
  // unchanged.
  if (own.empty()) {
    if (Label_Found) Label_Found->setText(text(1860, "No profile folder"));
    return;
  }
  if (Field_Folder) Field_Folder->setValue(own);
  chooseFolder(own, true);
}

void Game_Script_Option::to_typed_folder() {
  click();
  chooseFolder(Field_Folder ? Field_Folder->text : std::string(), false);
}

// Looks at the folder at once and says what is there; a usable one is kept and signed in to.
void Game_Script_Option::chooseFolder(const std::string& typed, bool own) {
  if (Field_Folder) Field_Folder->focus(false);
  const services_choice::Look look = services_choice::LookAt(typed, own);
  if (Label_Found) Label_Found->setText(text(services_choice::TextOf(look.found), "-"));
  // The line above already says what was found, so an unusable folder adds just the error sound;
  // neither the field nor the stored choice changes.
  if (!look.usable()) {
    fx::Sound(fx::sound::Error);
    return;
  }
  // Shows the folder as the look gives it, which is the one being kept, and not necessarily as it
  // was typed.
  if (Field_Folder) Field_Folder->setValue(look.folder);
  services_choice::Choose(engine(), look);
  // Already signed in there: nothing more will answer.
  if (signedIn() && Label_Found)
    Label_Found->setText(text(1503, "Signed in as") + " " + GPC_SaveLoad::Instance().Get_User_Name());
  SetUI_Account();
}

void Game_Script_Option::tologout() {
  click();
  GPC_SaveLoad::Instance().SignOut();
  // Without this the game would sign in again by itself. It follows the sign-out because
  // Check_Auto_Login_Lobby sets it back to 1 while a sign-in stands.
  prefs().setInt(services_pref::AutoLogin, 0);
  SetUI_Account();
}

void Game_Script_Option::toexit() { startRoutine(WaitExit()); }
ff::Routine Game_Script_Option::WaitExit() {
  // Waits in real time, so leaving also works while the game's time is frozen, as under the help
  // overlay. The record is then stored before the engine is told to quit.
  co_await ff::waitUnscaled(0.1f);
  if (Game_Script::instance) Game_Script::instance->PLAYDATASAVE();
  engine().quit();
}

void Game_Script_Option::view_soulstone() {
  if (OrbitAds_Corvalune::instance) OrbitAds_Corvalune::instance->view_soulstone();
}
void Game_Script_Option::ViewViedeo_gold() {
  if (OrbitAds_Corvalune::instance) OrbitAds_Corvalune::instance->ViewViedeo();
}
void Game_Script_Option::ViewViedeo_gem() {
  if (OrbitAds_Corvalune::instance) OrbitAds_Corvalune::instance->ViewViedeo_gem();
}
void Game_Script_Option::ViewVideo_dstone() {
  if (OrbitAds_Corvalune::instance) OrbitAds_Corvalune::instance->ViewViedeo_Dstone();
}

// Copies the single "sound" setting onto the separate music and effect settings, replacing what
// BTN_BGM and BTN_EFFECT stored. The music player is called last, once both flags are in place.
void Game_Script_Option::SetSoundSprite() {
  const bool off = prefs().getInt("sound") != 0;
  picture(Sprite_Sound_Icon, off ? "volumeoff" : "volumeon");
  prefs().setInt("bgmoff", off ? 1 : 0);
  prefs().setInt("effectoff", off ? 1 : 0);
  if (InGameBgm::instance) InGameBgm::instance->SetBgm();
}

std::span<const ff::OpEntry> Game_Script_Option::ops() const {
  using G = Game_Script_Option;
  // The strings are the names by which widgets call these operations, so a renamed method must
  // keep its string or the buttons must change with it. The table is static because the returned
  // span points into it.
  static constexpr ff::OpEntry table[] = {
      ff::op<&G::tocam>("tocam"),
      ff::op<&G::Btn_wide>("Btn_wide"),
      ff::op<&G::Btn_Player_TimeSpeed>("Btn_Player_TimeSpeed"),
      ff::op<&G::BTN_LANGUAGE>("BTN_LANGUAGE"),
      ff::op<&G::BTN_toFPS>("BTN_toFPS"),
      ff::op<&G::BTN_EFFECT>("BTN_EFFECT"),
      ff::op<&G::BTN_BGM>("BTN_BGM"),
      ff::op<&G::BTN_DAMAGE_TEXT>("BTN_DAMAGE_TEXT"),
      ff::op<&G::BTN_GOLD_OBJECT>("BTN_GOLD_OBJECT"),
      ff::op<&G::BTN_GLOW_OBJECT>("BTN_GLOW_OBJECT"),
      ff::op<&G::BTN_BG_SAVE_CPU>("BTN_BG_SAVE_CPU"),
      ff::op<&G::BTN_upgrade_multy>("BTN_upgrade_multy"),
      ff::op<&G::autoskill>("autoskill"),
      ff::op<&G::autopotion>("autopotion"),
      ff::op<&G::Change_Auto_Portion>("Change_Auto_Portion"),
      ff::op<&G::Change_Auto_Portion_0>("Change_Auto_Portion_0"),
      ff::op<&G::Change_Auto_Portion_1>("Change_Auto_Portion_1"),
      ff::op<&G::Change_Auto_Portion_2>("Change_Auto_Portion_2"),
      ff::op<&G::Change_Auto_Portion_3>("Change_Auto_Portion_3"),
      ff::op<&G::Change_Auto_Portion_4>("Change_Auto_Portion_4"),
      ff::op<&G::tosave>("tosave"),
      ff::op<&G::toload>("toload"),
      ff::op<&G::to_s_save>("to_s_save"),
      ff::op<&G::tosave_popup>("tosave_popup"),
      ff::op<&G::to_s_load>("to_s_load"),
      ff::op<&G::to_cloud_apply>("to_cloud_apply"),
      ff::op<&G::toexport_save>("toexport_save"),
      ff::op<&G::toexport_file>("toexport_file"),
      ff::op<&G::toimport_save>("toimport_save"),
      ff::op<&G::tofacebook>("tofacebook"),
      ff::op<&G::tocommu>("tocommu"),
      ff::op<&G::toreview>("toreview"),
      ff::op<&G::tonaver>("tonaver"),
      ff::op<&G::toachieve>("toachieve"),
      ff::op<&G::toleader>("toleader"),
      ff::op<&G::tologin>("tologin"),
      ff::op<&G::tologout>("tologout"),
      ff::op<&G::to_own_folder>("to_own_folder"),
      ff::op<&G::to_typed_folder>("to_typed_folder"),
      ff::op<&G::toexit>("toexit"),
      ff::op<&G::view_soulstone>("view_soulstone"),
      ff::op<&G::ViewViedeo_gold>("ViewViedeo_gold"),
      ff::op<&G::ViewViedeo_gem>("ViewViedeo_gem"),
      ff::op<&G::ViewVideo_dstone>("ViewVideo_dstone"),
      ff::op<&G::SetSoundSprite>("SetSoundSprite"),
      ff::op<&G::Change_Player_Speed_Time>("Change_Player_Speed_Time"),
      ff::op<&G::SetUI_DataInfor>("SetUI_DataInfor"),
  };
  return table;
}
