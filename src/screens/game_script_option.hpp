#pragma once
// The options of the battle scene, on the pause overlay: every setting the player chooses (all
// kept as plain settings in the preference store), the identity panel, the cloud save and load
// with their refusals and messages, the links, the services' screens and quitting. Each button
// stores its setting and redraws what shows it; the settings take effect where they are read.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "record/game_data.hpp"
#include "record/gpc_save_load.hpp"

// The camera zooms of "WideCam" 0..3: the view's half-height and height, the button's number and look.
struct WideCamZoom {
  float orthographicSize;
  float cameraY;
  const char* label;
  const char* picture;
};
inline constexpr WideCamZoom kWideCamZooms[4] = {{2.2f, -1.25f, "1", "Btn_Gray_Off"},
                                                 {2.6f, -1.5f, "2", "Btn_Green_On"},
                                                 {3.0f, -1.65f, "3", "Btn_Blue_On"},
                                                 {3.5f, -2.2f, "4", "Btn_Blue_On"}};

// The table's sizes and heights are in the table's own units; the field is laid out in units where
// the widest zoom is the half-height 5 seen from the field's origin. One factor and one shift turn
// the one into the other, so the four zooms keep the table's ratios (1.59 x from the nearest to the
// widest) and its heights.
inline ff::Camera WideCamView(const WideCamZoom& z) {
  constexpr float kScale = 5.0f / kWideCamZooms[3].orthographicSize;
  ff::Camera c;
  c.halfHeight = kScale * z.orthographicSize;
  c.position = {0, kScale * (z.cameraY - kWideCamZooms[3].cameraY)};
  return c;
}

// A bar the player taps or drags along to choose a value from 0 to 1; it tells its owner by
// the operation named in Op with its index.
class Option_Slider : public ff::Component {
 public:
  float value = 0;
  float width = 200;
  ff::ProgressBar* Bar = nullptr;
  ff::Object* Target = nullptr;
  std::string Op;
  int Index = 0;
  void onPointer(ff::PointerEvent e) override;
  void update(float dt) override;
  void Set(float v);

 private:
  void follow();
  bool dragging_ = false;
};

// What the comparison before a cloud load shows of one record.
struct RecordSummary {
  int highestWave = 0;
  std::array<int, 5> heroLevels{};
  double gems = 0, keys = 0;
  int rebirths = 0;
  std::string lastSaved;  // the record's own save time, as the game writes it
};
RecordSummary Summarize(const GameData& g);
// Fills the comparison's two columns (this game's record, the cloud text's); false, with nothing
// filled, when the text is empty or unreadable.
bool FillCloudCompare(const std::string& data, const std::array<std::vector<ff::Label*>, 2>& columns);
// Fills the comparison's two columns with this game's record and another one, saved at that time.
void FillRecordCompare(const GameData& other, const std::string& otherSaved,
                       const std::array<std::vector<ff::Label*>, 2>& columns);

// A save's text as a player pastes it: the stored value with any white space (line breaks of a
// wrapped paste) taken out.
std::string SaveTextPasted(const std::string& pasted);
// Why the save's text cannot be imported, as the store's import refuses it (too large, not a
// record, out of what the game can use), in the player's language; nothing, with the record
// read into `read`, when it can.
std::optional<std::string> SaveTextRefusal(const std::string& text, GameData& read);

class Game_Script_Option : public ff::Component, public CloudOutcome {
 public:
  FF_PER_ENGINE(Game_Script_Option*, instance) = nullptr;

  // Widgets (any may be missing: a scene without them still keeps and applies the settings).
  ff::Sprite* Sprite_Sound_Icon = nullptr;
  ff::Sprite* Sprite_Effect_Icon = nullptr;
  ff::Sprite* Sprite_DamageText = nullptr;
  ff::Sprite* Sprite_GoldObject = nullptr;
  ff::Sprite* Sprite_GlowObject = nullptr;
  ff::Sprite* Sprite_BgSaveCpu = nullptr;
  std::vector<ff::Sprite*> Sprite_Fps;
  std::vector<ff::Sprite*> Sprite_Language_Color;
  ff::Sprite* Sprite_OnOff_Player_TimeSpeed = nullptr;
  std::vector<ff::Sprite*> Sprite_Option_Upgrade_Multy;
  std::vector<ff::Label*> Label_Option_Upgrade_Multy;
  std::vector<ff::Label*> Label_Upgrade_Multy;  // the hero panel's multi-upgrade buttons
  std::vector<ff::Sprite*> Sprite_SkillAuto;
  std::vector<ff::Sprite*> Sprite_Potion_Auto;
  std::vector<Option_Slider*> Slider_Potion_Auto;
  std::vector<ff::Label*> Label_Potion_Value;
  ff::Label* PlayerName = nullptr;
  ff::Label* GPCNAME = nullptr;
  ff::Label* Label_Folder = nullptr;
  // Choosing the services folder: the game's own, or one typed; what the look there found.
  ff::TextField* Field_Folder = nullptr;
  ff::Label* Label_Found = nullptr;
  ff::Label* Label_Language = nullptr;
  ff::Label* Label_Cam = nullptr;
  ff::Sprite* Sprite_Btn_Cam = nullptr;
  ff::Sprite* Sprite_ONOFF_Wide = nullptr;
  ff::Object* OB_BTN_NAVER = nullptr;
  ff::Object* OB_BTN_FACEBOOK = nullptr;
  ff::Object* OB_BTN_COMMU = nullptr;
  ff::Object* OB_BTN_REVIEW = nullptr;
  ff::Object* OB_LINKS = nullptr;       // the links' group, hidden when no link is set
  ff::Object* OB_BTN_LOGIN = nullptr;   // shown while signed out
  ff::Object* OB_BTN_LOGOUT = nullptr;  // shown while signed in
  // The data information popup's lines, the cloud comparison's two columns and its views.
  std::vector<ff::Label*> Label_Data_Infor;
  std::array<std::vector<ff::Label*>, 2> Label_Compare;
  ff::Object* OB_LOAD_ASK = nullptr;
  ff::Object* OB_LOAD_COMPARE = nullptr;
  // The comparison's title, the other column's heading and its button: the cloud's or the import's.
  ff::Label* Label_Load_Title = nullptr;
  ff::Label* Label_Compare_Other = nullptr;
  ff::Label* Label_Compare_Apply = nullptr;

  // The links, settings of the scene; none by default.
  std::string URL_FACEBOOK, URL_COMMU, URL_REVIEW, URL_NAVER;
  std::string UserName_String, GPCNAME_String;
  // The cloud (or imported) text waiting for the player's choice after the comparison.
  std::string Cloud_Text;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void update(float dt) override;

  // Buttons.
  void tocam();
  void Btn_wide();
  void Btn_Player_TimeSpeed();
  void BTN_LANGUAGE(int i);
  void BTN_toFPS(int n);
  void BTN_EFFECT();
  void BTN_BGM();
  void BTN_DAMAGE_TEXT();
  void BTN_GOLD_OBJECT();
  void BTN_GLOW_OBJECT();
  void BTN_BG_SAVE_CPU();
  void BTN_upgrade_multy(int n);
  void autoskill(int n);
  void autopotion(int n);
  void Change_Auto_Portion(int n);
  void Change_Auto_Portion_0() { Change_Auto_Portion(0); }
  void Change_Auto_Portion_1() { Change_Auto_Portion(1); }
  void Change_Auto_Portion_2() { Change_Auto_Portion(2); }
  void Change_Auto_Portion_3() { Change_Auto_Portion(3); }
  void Change_Auto_Portion_4() { Change_Auto_Portion(4); }
  void tosave();
  void toload();
  void to_s_save();
  void to_s_load();
  void to_cloud_apply();
  // The save as text: the stored value on the clipboard, or in the save file; and back, shown
  // beside the record here first as a cloud load is.
  void toexport_save();
  void toexport_file();
  void toimport_save();
  void tofacebook();
  void tocommu();
  void toreview();
  void tonaver();
  void toachieve();
  void toleader();
  void tologin();
  void tologout();
  void to_own_folder();
  void to_typed_folder();
  void toexit();
  void view_soulstone();
  void ViewViedeo_gold();
  void ViewViedeo_gem();
  void ViewVideo_dstone();
  void SetSoundSprite();

  // Called by other screens.
  void Change_Player_Speed_Time();
  void Check_Auto_Login_Lobby();
  void Check_Review();
  void SetUI_INFOR();
  void SetUI_WideCam();
  void SetUI_Panel();
  void SetUI_Switches();
  void SetUI_Account();
  void SetUI_DataInfor();

  // Outcomes of the cloud calls.
  void saveend() override;
  void save_error() override;
  void loadend(const std::string& data) override;
  void loadend_error() override;
  void loginend(bool ok, const std::string& errorOrName) override;
  void openend(bool ok, const std::string& error) override;
  // The cloud save's question, asked only where a save is open to the player.
  void tosave_popup();
  static constexpr int kCloudSaveFloor = 10;

  std::span<const ff::OpEntry> ops() const override;

 private:
  ff::Routine WaitInfor();
  ff::Routine WaitExit();
  void toggle(const char* key);
  void setPopup(int state);
  bool cloudSaveOpen();
  void showCompare(bool imported);
  void openLink(const std::string& url);
  bool signedIn() const;
  void chooseFolder(const std::string& typed, bool own);
  bool shownSignedIn_ = false;
  bool dataShown_ = false;
  std::string shownFolder_;
};

// Each language by its own name (index as "Language").
const char* LanguageName(int language);

// Opens an address in the desktop's browser when it is http or https, without a shell; false
// (and nothing run) for anything else.
bool OpenLink(const std::string& url);
