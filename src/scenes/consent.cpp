// "GDPR_CORVALUNE": the first-run consent. Korean-language devices tick the Korean terms; a
// European network asks for the European consent; everyone else passes on at once.
#include "flow/country_code.hpp"
#include "flow/policy.hpp"
#include "platform/widgets.hpp"
#include "scenes/flow_parts.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenes.hpp"
#include "screens/pages_options.hpp"

namespace scenes {

namespace {
// The terms' paragraphs, in order.
constexpr int kTermsFirst = 1870;
constexpr int kTermsParagraphs = 5;
}  // namespace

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

  // The Korean terms: the terms themselves on a page that scrolls, and under them the two lines
  // to tick; both ticked pass on.
  auto& korea = b.node(all, "UI_CHECKIMG_KOREA", {0, 0});
  p.UI_CHECKIMG_KOREA = &korea;
  auto& kbox = b.node(korea, "Box", {360, 650});
  b.sprite(kbox, "Body", "Popup_Body", {660, 1240}, {0, 0}, 100);
  b.caption(kbox, "Title", {0, -560}, 40, 1250, 580, ff::Align::Center, menu::kGold, 102);
  auto& window = b.node(kbox, "Terms", {0, 0});
  window.add<ff::Panel>(ff::Vec2{600, 620}, ff::Color::rgb(0x120d16, 235), 101).offset = {0, -150};
  auto& terms = window.add<Scroll_Page>();
  terms.Top = -450;
  terms.Bottom = 150;
  for (int i = 0; i < kTermsParagraphs; ++i) {
    auto& row = b.node(window, "Paragraph_" + std::to_string(i), {0, 0});
    b.caption(row, "Label", {-270, 0}, 22, kTermsFirst + i, 540, ff::Align::Left, ff::colors::white, 103).box(540, 5);
    terms.Add(row, 150);
  }
  // Dragging scrolls the page; so do the two arrows beside it.
  auto& up = b.button(kbox, "Btn_Terms_Up", {0, -488}, {120, 44}, &window, "Scroll", -1, 110);
  up.add<ff::Sprite>("Arrow_Left", ff::Vec2{30, 36}, 104);
  up.rotation = -90;
  auto& down = b.button(kbox, "Btn_Terms_Down", {0, 188}, {120, 44}, &window, "Scroll", 1, 110);
  down.add<ff::Sprite>("Arrow_Right", ff::Vec2{30, 36}, 104);
  down.rotation = -90;
  b.caption(kbox, "Hint", {0, 245}, 24, 1251, 580, ff::Align::Center, ff::Color::rgb(0xfff2c0), 102).box(580, 2);
  for (int i = 0; i < 2; ++i) {
    const float y = 345.0f + 115.0f * static_cast<float>(i);
    auto& row =
        b.button(kbox, "Check_" + std::to_string(i), {0, y}, {600, 104}, &policyObject, "btn_korea_check", i, 110);
    b.sprite(row, "Frame", "Row_Frame", {600, 100}, {0, 0}, 101);
    b.sprite(row, "Box", "Panel_Dark", {64, 64}, {-250, 0}, 102);
    auto& mark = b.sprite(row, "OB_CHECK_BTN_KOR", "Check_Mark", {56, 56}, {-250, 0}, 103);
    p.OB_CHECK_BTN_KOR[static_cast<std::size_t>(i)] = &mark.object();
    b.caption(row, "Label", {36, 0}, 26, 1252 + i, 460, ff::Align::Center, ff::colors::white, 103).box(460, 2);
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
    addBigButton(b, gbox, "Btn_Policy", {0, 80}, {300, 70}, "Btn_Blue_On", 1258, 24, &policyObject, "togdpr_site", 0,
                 110);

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
