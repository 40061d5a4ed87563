// "GDPR_CORVALUNE": the first-run consent. Korean-language devices tick the Korean terms; a
// European network asks for the European consent; everyone else passes on at once.
#include "flow/country_code.hpp"
#include "flow/policy.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"

namespace scenes {

void setupConsent(ff::Engine& e) {
  addStartUpManagers(e, "GDPR_CORVALUNE");
  e.create("GetCountryCode").add<GetCountryCode>();
  auto& root = addPlainUiRoot(e, kNight);
  auto& policyObject = e.create("Policy_Main");
  auto& p = policyObject.add<Policy_Main>();
  menu::Builder b = FlowBuilder(e);

  auto& all = e.createUI("UI_0_ALL", &root);
  p.UI_0_ALL = &all;
  addTitleArt(e, all, 150, 520, false);
  auto& dim = b.node(all, "Dim", {360, 640});
  dim.add<ff::Panel>(ff::Vec2{720, 1280}, ff::Color::rgb(0x000000, 60), 30);

  auto& none = b.node(all, "UI_NONE", {0, 0});
  p.UI_NONE = &none;

  // The Korean terms: two lines to tick; both ticked pass on.
  auto& korea = b.node(all, "UI_CHECKIMG_KOREA", {0, 0});
  p.UI_CHECKIMG_KOREA = &korea;
  auto& kbox = b.node(korea, "Box", {360, 860});
  b.sprite(kbox, "Body", "Popup_Body", {640, 520}, {0, 0}, 100);
  b.caption(kbox, "Title", {0, -200}, 40, 1250, 580, ff::Align::Center, menu::kGold, 102);
  b.caption(kbox, "Hint", {0, -130}, 26, 1251, 560, ff::Align::Center, ff::Color::rgb(0xfff2c0), 102).box(560, 2);
  for (int i = 0; i < 2; ++i) {
    const float y = -10.0f + 140.0f * static_cast<float>(i);
    auto& row = b.button(kbox, "Check_" + std::to_string(i), {0, y}, {580, 120}, &policyObject, "btn_korea_check", i, 110);
    b.sprite(row, "Frame", "Row_Frame", {580, 110}, {0, 0}, 101);
    b.sprite(row, "Box", "Panel_Dark", {64, 64}, {-240, 0}, 102);
    auto& mark = b.sprite(row, "OB_CHECK_BTN_KOR", "Check_Mark", {56, 56}, {-240, 0}, 103);
    p.OB_CHECK_BTN_KOR[static_cast<std::size_t>(i)] = &mark.object();
    b.caption(row, "Label", {36, 0}, 26, 1252 + i, 440, ff::Align::Center, ff::colors::white, 103).box(440, 2);
  }

  // The European consent: what the game keeps, and the accept button.
  auto& gdpr = b.node(all, "UI_CHECKING_GDPR", {0, 0});
  p.UI_CHECKING_GDPR = &gdpr;
  auto& gbox = b.node(gdpr, "Box", {360, 860});
  b.sprite(gbox, "Body", "Popup_Body", {640, 600}, {0, 0}, 100);
  b.caption(gbox, "Title", {0, -240}, 40, 1255, 580, ff::Align::Center, menu::kGold, 102);
  b.caption(gbox, "Body", {0, -70}, 27, 1256, 560, ff::Align::Center, ff::colors::white, 102).box(560, 6);
  addBigButton(b, gbox, "Btn_Accept", {0, 190}, {360, 100}, "Btn_Green_On", 1257, 34, &policyObject, "tonext", 0, 110);
  if (!p.URL_GDPR_ANDROID.empty())
    addBigButton(b, gbox, "Btn_Policy", {0, 80}, {300, 70}, "Btn_Blue_On", 1258, 24, &policyObject, "togdpr_site", 0, 110);

  // The back key's question.
  auto& exit = addPanelBox(b, root, "UI_1_EXIT", {560, 260}, 1259);
  p.UI_1_EXIT = &exit;
  addBigButton(b, exit, "Btn_Quit", {-130, 36}, {230, 90}, "Btn_Gray_Off", 1260, 30, &policyObject, "toquit", 0, 520);
  addBigButton(b, exit, "Btn_Cancel", {130, 36}, {230, 90}, "Btn_Green_On", 1261, 30, &policyObject, "tox", 0, 520);
  exit.setActive(false);
  korea.setActive(false);
  gdpr.setActive(false);
}

}  // namespace scenes
