// "3_Lobby" (and "Lobby", the same lobby as the mine returns to it): the title screen. The party
// stands under the game's name; big buttons lead to play, the mine and the pages; the music and
// sound switches sit at the bottom; the panels of the other states lie over it.
#include <array>

#include "activities/mine_lobby.hpp"
#include "flow/device_facts.hpp"
#include "flow/display_components.hpp"
#include "flow/lobby_event.hpp"
#include "flow/lobby_script.hpp"
#include "flow/music.hpp"
#include "flow/scene_buttons.hpp"
#include "flow/services_choice.hpp"
#include "flow/sound_bank.hpp"
#include "flow/sound_volume.hpp"
#include "platform/widgets.hpp"
#include "record/gpc_save_load.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "screens/away_panel.hpp"
#include "screens/game_script_option.hpp"
#include "screens/pages_options.hpp"

namespace scenes {

namespace {

// The languages by their own names, in the order of the text tables' columns.
constexpr std::array<const char*, 11> kLanguageNames = {"English",   "한국어",           "日本語",  "中文",
                                                        "ไทย",       "Bahasa Indonesia", "Русский", "Tiếng Việt",
                                                        "Português", "Deutsch",          "Türkçe"};

void addSwitch(menu::Builder& b, ff::Object& parent, const char* name, ff::Vec2 at, int text, ff::Object* lobby,
               const char* op, ff::Sprite*& sprite) {
  auto& o = b.button(parent, name, at, {300, 84}, lobby, op, 0, 60);
  o.add<ff::Sprite>("Panel_Dark", ff::Vec2{300, 84}, 58);
  // The caption keeps a clear gap to the switch; a long one is set smaller, on one line.
  b.caption(o, "Label", {-52, 0}, 24, text, 176, ff::Align::Center, ff::colors::white, 60).box(176, 1);
  sprite = &b.sprite(o, "Switch", "BTN_ON", {84, 42}, {100, 0}, 60);
}

// The buttons of a panel: a row under the panel's text.
void closeButton(menu::Builder& b, ff::Object& panel, ff::Object* lobby, float y) {
  // Sends "tox", the same message as the Later, Cancel, No and Keep buttons, so the lobby script
  // handles every way of backing out in one place.
  addBigButton(b, panel, "Btn_Close", {0, y}, {260, 90}, "Btn_Gray_Off", 1291, 30, lobby, "tox", 0, 520);
}

}  // namespace

void setupLobby(ff::Engine& e) {
  addStartUpManagers(e, "3_Lobby");
  e.create("Main_Vip").add<Main_Vip>();
  e.create("BGM_MANAGER").add<BGM_MANAGER>().thisaudio = std::string(clips::MenuMusic);
  auto& root = addPlainUiRoot(e, kNight);
  auto& lobbyObject = e.create("Lobby_Script");
  auto& lobby = lobbyObject.add<Lobby_Script>();
  menu::Builder b = FlowBuilder(e);
  ff::Object* L = &lobbyObject;

  // The main lobby ---------------------------------------------------------------------------
  // The title art stays behind every panel; the main lobby's buttons lie over it.
  addTitleArt(e, root, 190, 640);
  auto& normal = b.node(root, "UI_NORMAL", {0, 0});
  lobby.UI_NORMAL = &normal;

  auto& top = b.node(normal, "UI_TOPFORM", {360, 36});
  top.add<ff::Panel>(ff::Vec2{720, 72}, ff::Color::rgb(0x1c1620, 235), 40);
  b.sprite(top, "Icon_Gold", "Coin_1000", {40, 40}, {-320, 0}, 41);
  b.sprite(top, "Icon_Gem", "Gem", {40, 40}, {-60, 0}, 41);
  auto& form = top.add<UI_TOPFORM>();
  form.LABEL_GOLD = &b.label(top, "LABEL_GOLD", {-290, 0}, 28, ff::Align::Left, ff::colors::white, 42, 210);
  form.LABEL_GEM = &b.label(top, "LABEL_GEM", {-30, 0}, 28, ff::Align::Left, ff::colors::white, 42, 170);
  addBigButton(b, top, "Btn_Option", {262, 0}, {180, 58}, "Btn_Blue_On", 1269, 24, L, "Btn_Lobby_", 1, 60);

  // The notice from the start-up screen, over the grass.
  auto& notice = b.node(normal, "Lobby_Event", {360, 700});
  auto& noticeLabel = b.label(notice, "Label_Event", {0, 0}, 24, ff::Align::Center, ff::Color::rgb(0xffe9a8), 45, 660);
  noticeLabel.box(660, 2);
  notice.add<Lobby_Event>().Label_Event = &noticeLabel;

  addBigButton(b, normal, "Btn_Play", {360, 800}, {460, 124}, "Btn_Green_On", 1262, 56, L, "toplay");
  auto& mine = addBigButton(b, normal, "Btn_Mine", {196, 930}, {316, 96}, "Btn_SS", 1263, 34, L, "tomine");
  // While the mine runs, its sign on the button's corner counts the gems waiting there.
  auto& working = b.node(mine, "BTN_MINE_WORKING", {118, -44});
  working.add<ff::Panel>(ff::Vec2{104, 36}, ff::Color::rgb(0x1a3d1f, 230), 44);
  b.sprite(working, "Icon_Gem", "Gem", {26, 26}, {-30, 0}, 45);
  auto& sign = mine.add<Mine_Lobby>();
  sign.BTN_MINE_WORKING = &working;
  sign.Label_Mine_Gem = &b.label(working, "Label_Mine_Gem", {12, 0}, 22, ff::Align::Center, ff::colors::white, 45, 62);
  auto& shop = addBigButton(b, normal, "Btn_Shop", {524, 930}, {316, 96}, "Btn_SS", 1264, 34, nullptr, "", 0);
  shop.add<Button_ToShop>().STATE_IGAWDA = 0;
  struct Page {
    const char* name;
    int text;
    const char* op;
  };
  constexpr Page kPages[4] = {{"Btn_Weapon", 1265, "toweapon"},
                              {"Btn_Char", 1266, "tochar"},
                              {"Btn_Upgrade", 1267, "toupgrade"},
                              {"Btn_Armor", 1268, "toarmor"}};
  for (int i = 0; i < 4; ++i)
    addBigButton(b, normal, kPages[i].name, {96.0f + 176.0f * static_cast<float>(i), 1048}, {168, 84}, "Btn_Blue_On",
                 kPages[i].text, 24, L, kPages[i].op);
  addSwitch(b, normal, "Btn_Bgm", {196, 1160}, 1270, L, "BTN_BGM", lobby.SPRITE_BGM);
  addSwitch(b, normal, "Btn_Effect", {524, 1160}, 1271, L, "BTN_EFFECT", lobby.SPRITE_EFFECT);

  auto& ver = b.node(normal, "Label_Ver", {700, 1250});
  auto& vl = b.label(ver, "Label", {0, 0}, 20, ff::Align::Right, ff::Color::rgb(0x8d8492), 45, 200);
  ver.add<Label_Ver>().Label_This = &vl;

  // Options: language, the game services, links ------------------------------------------------
  auto& option = addPanelBox(b, root, "UI_OPTION", {660, 1080}, 1269);
  lobby.UI_OPTION = &option;
  b.caption(option, "Label_Language", {0, -400}, 28, 1272, 560, ff::Align::Center, menu::kBlue, 502);
  for (int i = 0; i < 11; ++i) {
    const float x = -200.0f + 200.0f * static_cast<float>(i % 3);
    const float y = -340.0f + 70.0f * static_cast<float>(i / 3);
    auto& lb = b.button(option, "Btn_Language_" + std::to_string(i), {x, y}, {190, 62}, L, "BTN_LANGUAGE", i, 520);
    lb.add<ff::Sprite>(i == PlayerFont(e) ? "Btn_Green_On" : "Btn_Blue_On", ff::Vec2{190, 62}, 510);
    auto& name = b.label(lb, "Label", {0, -3}, 24, ff::Align::Center, ff::colors::white, 511, 170);
    name.text = kLanguageNames[static_cast<std::size_t>(i)];
    name.font = i;
  }
  struct Service {
    const char* name;
    int text;
    const char* op;
    int num;
  };
  constexpr Service kServices[8] = {{"Btn_SignIn", 1273, "Btn_Lobby_", 2}, {"Btn_Achieve", 1276, "toachieve", 0},
                                    {"Btn_Save", 1274, "to_s_save", 0},    {"Btn_Leader", 1277, "toleader", 0},
                                    {"Btn_Load", 1275, "to_s_load", 0},    {"Btn_Review", 1280, "Btn_Lobby_", 3},
                                    {"Btn_News", 1294, "tofacebook", 0},   {"Btn_Commu", 1293, "tocommu", 0}};
  for (int i = 0; i < 8; ++i)
    addBigButton(b, option, kServices[i].name,
                 {-150.0f + 300.0f * static_cast<float>(i % 2), -20.0f + 86.0f * static_cast<float>(i / 2)}, {280, 76},
                 "Btn_SS", kServices[i].text, 24, L, kServices[i].op, kServices[i].num, 520);
  // The music and effects volumes, under the buttons.
  const VolumeRowLayout volume{-280, 280, 270, 190, 24, 520};
  AddVolumeRow(b, option, "Row_Music_Volume", {0, 300}, kMusicVolumeKey, kMusicVolumeText, volume);
  AddVolumeRow(b, option, "Row_Effects_Volume", {0, 360}, kEffectVolumeKey, kEffectVolumeText, volume);
  closeButton(b, option, L, 440);

  // Sign-in, review, exit, loading, save and load ---------------------------------------------
  // Signing in: who is signed in where, the game's own folder or one typed, what was found there,
  // and the button that fits. Back returns to the panel it was opened from.
  auto& gpc = addPanelBox(b, root, "UI_GPC", {640, 900}, 1273);
  lobby.UI_GPC = &gpc;
  lobby.Label_Account =
      &b.label(gpc, "Label_State", {0, -262}, 28, ff::Align::Center, ff::Color::rgb(0xff9933), 502, 580);
  lobby.Label_Folder =
      &b.label(gpc, "Label_Folder", {0, -212}, 20, ff::Align::Center, ff::Color::rgb(0xb9b0c0), 502, 580);
  lobby.Label_Folder->box(580, 2);
  lobby.Label_Folder->font = 0;
  b.caption(gpc, "Label_Hint", {0, -124}, 22, 1504, 580, ff::Align::Center, ff::colors::white, 502).box(580, 3);
  addBigButton(b, gpc, "Btn_OwnFolder", {0, -22}, {560, 80}, "Btn_Blue_On", 1851, 26, L, "to_own_folder", 0, 520);
  b.caption(gpc, "Label_Or", {0, 52}, 20, 1852, 580, ff::Align::Center, ff::Color::rgb(0xb9b0c0), 502).box(580, 1);
  lobby.Field_Folder = &services_choice::FolderField(e, gpc, {{0, 108}, {560, 64}, 515, 520, 22, -266, 532},
                                                     [&lobby] { lobby.to_typed_folder(); });
  addBigButton(b, gpc, "Btn_UseFolder", {0, 192}, {360, 76}, "Btn_Green_On", 1850, 26, L, "to_typed_folder", 0, 520);
  lobby.Label_Found = &b.label(gpc, "Label_Found", {0, 270}, 22, ff::Align::Center, ff::Color::rgb(0xffe9a8), 502, 580);
  lobby.Label_Found->box(580, 2);
  lobby.OB_BTN_LOGIN =
      &addBigButton(b, gpc, "Btn_Login", {-140, 364}, {260, 90}, "Btn_Green_On", 1369, 28, L, "tologin", 0, 520);
  lobby.OB_BTN_LOGOUT =
      &addBigButton(b, gpc, "Btn_Logout", {-140, 364}, {260, 90}, "Btn_Blue_On", 1370, 28, L, "tologout", 0, 520);
  addBigButton(b, gpc, "Btn_Close", {140, 364}, {260, 90}, "Btn_Gray_Off", 1291, 30, L, "tox_gpc", 0, 520);

  auto& review = addPanelBox(b, root, "UI_REVIEW", {600, 420}, 1280);
  lobby.UI_REVIEW = &review;
  b.caption(review, "Label", {0, -30}, 28, 1281, 540, ff::Align::Center, ff::colors::white, 502).box(540, 2);
  addBigButton(b, review, "Btn_Rate", {-140, 110}, {250, 90}, "Btn_Green_On", 1280, 26, L, "toreview", 0, 520);
  addBigButton(b, review, "Btn_Later", {140, 110}, {250, 90}, "Btn_Gray_Off", 1261, 30, L, "tox", 0, 520);

  auto& exit = addPanelBox(b, root, "UI_EXIT", {560, 260}, 1259);
  lobby.UI_EXIT = &exit;
  addBigButton(b, exit, "Btn_Quit", {-130, 36}, {230, 90}, "Btn_Gray_Off", 1260, 30, L, "toexit", 0, 520);
  addBigButton(b, exit, "Btn_Cancel", {130, 36}, {230, 90}, "Btn_Green_On", 1261, 30, L, "tox", 0, 520);

  auto& loadingCover = addPanelBox(b, root, "UI_Loading", {500, 200}, 0);
  lobby.UI_Loading = &loadingCover;
  b.caption(loadingCover, "Label", {0, 0}, 36, 1299, 440, ff::Align::Center, menu::kGold, 502);

  // The cloud save asks first; the cloud load asks, then shows both records side by side.
  auto& save = addPanelBox(b, root, "UI_R_SAVE", {600, 400}, 1274);
  lobby.UI_R_SAVE = &save;
  b.caption(save, "Label", {0, -30}, 28, 1388, 540, ff::Align::Center, ff::colors::white, 502).box(540, 2);
  addBigButton(b, save, "Btn_Yes", {-140, 110}, {250, 90}, "Btn_Green_On", 1396, 30, L, "tosave", 0, 520);
  addBigButton(b, save, "Btn_No", {140, 110}, {250, 90}, "Btn_Gray_Off", 1397, 30, L, "tox", 0, 520);

  auto& load = addPanelBox(b, root, "UI_R_LOAD", {640, 860}, 1275);
  lobby.UI_R_LOAD = &load;
  auto& ask = b.node(load, "Ask", {0, 0});
  lobby.OB_LOAD_ASK = &ask;
  b.caption(ask, "Label", {0, -60}, 28, 1389, 560, ff::Align::Center, ff::colors::white, 502).box(560, 2);
  addBigButton(b, ask, "Btn_Yes", {-140, 80}, {250, 90}, "Btn_Green_On", 1396, 30, L, "toload", 0, 520);
  addBigButton(b, ask, "Btn_No", {140, 80}, {250, 90}, "Btn_Gray_Off", 1397, 30, L, "tox", 0, 520);
  auto& compare = b.node(load, "Compare", {0, 0});
  lobby.OB_LOAD_COMPARE = &compare;
  menu::CloudCompareRows(b, compare, 502, lobby.Label_Compare);
  b.caption(compare, "Note", {0, 236}, 20, 1395, 560, ff::Align::Center, ff::Color::rgb(0xb9b0c0), 504).box(560, 2);
  addBigButton(b, compare, "to_cloud_apply", {-140, 330}, {270, 80}, "Btn_Green_On", 1392, 24, L, "to_cloud_apply", 0,
               520);
  addBigButton(b, compare, "Btn_Keep", {140, 330}, {270, 80}, "Btn_Gray_Off", 1393, 24, L, "tox", 0, 520);
  compare.setActive(false);
  lobby.Compare = [&lobby](const std::string& cloud) { return FillCloudCompare(cloud, lobby.Label_Compare); };

  for (ff::Object* o : {&option, &gpc, &review, &exit, &loadingCover, lobby.UI_R_SAVE, lobby.UI_R_LOAD})
    o->setActive(false);

  // The services' own screens, and the sign-in a player asked for at an earlier start.
  menu::BuildServicesScreen(b, root);
  e.create("Google_Login_Auto").add<Google_Login_Auto>().Bool_Auto_Login_Go = false;

  // What the catch-up of the time away brought, where the player lands first after it.
  lobby.UI_AWAY = menu::BuildAwayPanel(e, root);

  // A message over everything, for a button whose scene or service is not there yet, in the
  // gap between the heroes and the play button, where it covers no button.
  auto& toast = b.node(root, "Toast", {360, 682});
  toast.add<ff::Panel>(ff::Vec2{700, 80}, ff::Color::rgb(0x000000, 200), 3200);
  auto& tl = toast.add<ff::Label>("", 24);
  tl.box(660, 2);
  tl.color = ff::Color::rgb(0xffe9a8);
  tl.depth = 3201;
  tl.font = b.font;
  lobby.Label_Toast = &tl;
}

}  // namespace scenes
