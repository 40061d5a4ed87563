/*
 * Runs the in-game menu: its tabs, their sub-pages, the full-size overlays, and the figures, red
 * points and locks drawn over them. A button handler writes a page number into one of the UI_State
 * fields and calls SETUI, which redraws the page groups from those fields. Amounts take another
 * path: update calls SETUI_Update at every step, and it rewrites a label only when its figure
 * differs from the one in shown_. Hero rows and affordability are redrawn after an upgrade, and
 * two of the checks are also registered to run after a save. The rules component must exist before
 * awake; the battle, the shop and the text table may be absent and are tested before use.
 */
#include "screens/game_script_ui.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/fx_calls.hpp"
#include "battle/game_script.hpp"
#include "battle/plus_script.hpp"
#include "battle/potion_script.hpp"
#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "screens/shop_script_ingame.hpp"
#include "tables/data_table_manager.hpp"
#include "tables/heroes.hpp"

namespace {

// Null while no battle exists, so callers test it before reading through it.
Game_Script* G() { return Game_Script::instance; }
Purse& purse() { return Purse::Current(); }

// Gives an empty text when the text table doesn't exist yet, which is why start reads string_floor
// a second time.
std::string L(int n) {
  auto* t = DataTableManager::instance;
  return t ? t->GetLanguageData(n) : std::string();
}

void tint(ff::Sprite* s, ff::Color c) {
  if (s) s->tint = c;
}

// One group: every panel hidden and every background in the unselected colour, then the
// selected one shown and green.
void showGroup(const std::vector<ff::Object*>& panels, const std::vector<ff::Sprite*>& backs, int index,
               ff::Color unselected) {
  // Hiding everything first means the previous selection needn't be known. An index outside the
  // lists, negative or too large, leaves the whole group hidden. The two lists are tested
  // separately since they may differ in length, and SETUI passes an empty one for groups without
  // backgrounds.
  for (ff::Object* p : panels) show(p, false);
  for (ff::Sprite* b : backs) tint(b, unselected);
  const auto i = static_cast<std::size_t>(index);
  if (index >= 0 && i < panels.size()) show(panels[i], true);
  if (index >= 0 && i < backs.size()) tint(backs[i], ff::colors::green);
}

std::string fmt(double v) { return R().Get_String_Number_Gold(v); }

void click() { fx::Sound(fx::sound::Click); }

}  // namespace

void Game_Script_UI::awake() {
  // The menu draws prices, caps and amounts from the rules at every step.
  if (!DataBaseScript::instance)
    throw std::logic_error("the in-game menu needs a rules component (DataBaseScript) in its scene, created before it");
  // Set only after the rules check, so a menu that throws is never published as the current one.
  instance = this;
  Battle_Menu::Set(this);
  // Both callbacks capture this menu, and both are filed under it as owner so that onDestroy can
  // drop them with a single Remove. Without that removal a later save would call into a destroyed
  // object.
  AfterSaveList& after = AfterSaveList::Current();
  after.Add(AfterSave::MenuMarks, this, [this] { SetUI_Check_RedOn(); });
  after.Add(AfterSave::UpgradeAlpha, this, [this] { Check_Upgrade_Alpha(); });
  string_floor = L(249);
  SetUI_MAX_potion_soulstone();
  SetBanner_Pos_Setting();
}

// The two global pointers are cleared only if they still name this menu. When another menu has
// already taken them over, destroying the old one must not unregister the new one.
void Game_Script_UI::onDestroy() {
  AfterSaveList::Current().Remove(this);
  if (Battle_Menu::Current() == this) Battle_Menu::Set(nullptr);
  if (instance == this) instance = nullptr;
}

void Game_Script_UI::HideMenu() {
  if (UI_ALL_ACTIVE) UI_ALL_ACTIVE->setActive(false);
}

void Game_Script_UI::start() {
  // The texts may have been read after this component woke (the first scene loads them on its
  // first frame), so the floor suffix and the caps are read again here.
  string_floor = L(249);
  SetUI_MAX_potion_soulstone();
  // The page numbers are all reset before SETUI below reads them, so the first redraw shows one
  // consistent state.
  UI_State = 0;
  UI_State_Hero = 0;
  UI_State_Power = 0;
  UI_State_Shop = 3;
  UI_State_Skill = 0;
  UI_State_Artipact = 0;
  UI_State_Armor = 0;
  UI_State_All = menu_overlay::None;
  UI_State_All_Hero = 0;
  UI_State_All_Inven = 0;
  UI_State_Quest = 0;
  UI_Inven_all_help_state = 0;
  Stream_Time = 0;
  // The invalid flag makes the first pass of SETUI_Update write its labels whatever the slots
  // hold. The -1 still matters for slot 16, which is compared only while the quest overlay is
  // open: it can keep this filler long after the flag is set, and must then differ from the gem
  // amount to be drawn.
  shown_.fill(-1);
  shownValid_ = false;
  SETUI();
  SetLanguage_Selected();
  Check_Lock_Setting();
  SetUI_Check_RedOn();
  CheckHeroData();
  Check_Upgrade_Alpha();
  SetUI_RecoveryVideo();
  if (Shop_Script_InGame::instance) Shop_Script_InGame::instance->SetGoldValue();
  // A new player's help pages are opened by the artifact page's component, which starts after
  // this reset so they stay open.
}

// The affordability check runs on a timer because gold also changes without any button of this
// menu. The time is compared before dt is added, and the excess is dropped. With Time_Repeat at
// 0.5 and steps of 0.25, the timer reads 0, 0.25, 0.5 and 0.75 on entry, so the fourth step runs
// the check and starts again from 0.
void Game_Script_UI::update(float dt) {
  SETUI_Update();
  if (Stream_Time > Time_Repeat) {
    Check_Upgrade_Alpha();
    Stream_Time = 0;
  } else {
    Stream_Time += dt;
  }
}

// Buttons -----------------------------------------------------------------------------------

void Game_Script_UI::Select_Bot(int tab) {
  if (Shop_Script_InGame::instance) Shop_Script_InGame::instance->SetGoldValue();
  // Tapping the tab that is already open keeps its sub-page and only clicks. Changing to one of
  // the four tabs below returns it to its first sub-page; the others, the shop among them, reopen
  // where they were left.
  if (tab != UI_State) {
    switch (tab) {
      case bottom_tab::Hero: UI_State_Hero = 0; break;
      case bottom_tab::Power: UI_State_Power = 0; break;
      case bottom_tab::Artifacts: UI_State_Artipact = 0; break;
      case bottom_tab::Armor: UI_State_Armor = 0; break;
      default: break;
    }
    UI_State = tab;
    SETUI();
  }
  click();
}

// The sub-tab handlers share one pattern: store the number, redraw, click. The number isn't
// checked here; showGroup shows nothing for one that is out of range.
void Game_Script_UI::Select_Top_Hero(int tab) {
  UI_State_Hero = tab;
  SETUI();
  click();
}
void Game_Script_UI::Select_Top_POWER(int tab) {
  UI_State_Power = tab;
  SETUI();
  click();
}
void Game_Script_UI::Select_Top_Skill(int tab) {
  UI_State_Skill = tab;
  SETUI();
  click();
}
void Game_Script_UI::Select_Top_Artifact(int tab) {
  UI_State_Artipact = tab;
  SETUI();
  click();
}
void Game_Script_UI::Select_Top_Armor(int tab) {
  UI_State_Armor = tab;
  SETUI();
  click();
}
void Game_Script_UI::Select_Top_Shop(int tab) {
  UI_State_Shop = tab;
  SETUI();
  if (tab == kItemShop && Potion_Script::instance) Potion_Script::instance->CheckBuyBtn();
  click();
}

// Goes straight to the item page of the shop. Both levels are set here because Select_Bot would
// keep whichever shop page was last open.
void Game_Script_UI::toplus_ticket() {
  UI_State = bottom_tab::Shop;
  UI_State_Shop = kItemShop;
  if (Potion_Script::instance) Potion_Script::instance->CheckBuyBtn();
  SETUI();
  click();
}

// Opening a hero's information clears the battle's popup state instead of refusing, unlike toquest
// and topause_new.
void Game_Script_UI::tocharinfor(int hero) {
  if (G()) G()->Popup_State = battle_popup::None;
  UI_State_All_Hero = hero;
  UI_State_All_Inven = 0;
  UI_State_All = menu_overlay::HeroInfo;
  SETUI();
  // A number outside 0..4 would read past the hero tables, so the portrait and the name then stay
  // as they were, though the overlay is open.
  if (hero >= 0 && hero < 5) {
    const int rank = rules::at(rec().HeroRank, hero);
    if (Sprite_Infor_Portrait) Sprite_Infor_Portrait->picture = R().Get_Sprite_Name_Hero(hero, rank);
    // The bracketed codes are label markup: the six hex digits colour the level and [-] ends the
    // colour.
    if (Label_Infor_Name && DataTableManager::instance)
      SetFitted(Label_Infor_Name,
                DataTableManager::instance->GetLanguageData_Data(tables::kHeroTable[hero].nameDataText) +
                    "  [FFFF66]LV." + std::to_string(rules::at(rec().HeroLv, hero)) + "[-]");
  }
  if (Plus_Script::instance) Plus_Script::instance->SetUI_IN_Plus(hero);
  click();
}

void Game_Script_UI::Select_Top_plus(int page) {
  // The special page is filled before SETUI makes it visible, so it doesn't appear with old
  // contents.
  if (page == 1 && Plus_Script::instance) Plus_Script::instance->Set_UI_Speacial();
  UI_State_All_Inven = page;
  SETUI();
  click();
}

// Does nothing, not even the click, while a battle popup or another overlay is open, so that two
// of them never compete for the screen.
void Game_Script_UI::toquest() {
  if ((G() && G()->Popup_State != battle_popup::None) || UI_State_All != menu_overlay::None) return;
  UI_State_All_Inven = 0;
  UI_State_All = menu_overlay::Quests;
  SETUI();
  click();
}

void Game_Script_UI::to_quest(int tab) {
  UI_State_Quest = tab;
  SETUI();
  click();
}

void Game_Script_UI::topause_new() {
  if ((G() && G()->Popup_State != battle_popup::None) || UI_State_All != menu_overlay::None) return;
  UI_State_All_Inven = 0;
  UI_State_All = menu_overlay::Pause;
  SETUI();
  click();
}

// Only a battle popup blocks the help; another menu overlay is simply replaced, since UI_State_All
// holds one at a time.
void Game_Script_UI::tohelp() {
  if (G() && G()->Popup_State != battle_popup::None) return;
  // Scaled time stands still while the help is read. tox_help is the handler that restores it;
  // closing by tox_charinfor would leave the scale at 0.
  engine().time().timeScale = 0;
  UI_State_All_Inven = 0;
  UI_State_All = menu_overlay::Help;
  UI_Inven_all_help_state = 0;
  SETUI();
  click();
}

void Game_Script_UI::toright_help() {
  // The arrow is hidden on the last page; a stray call stays on the page.
  if (UI_Inven_all_help_state + 1 < static_cast<int>(UI_INVEN_ALL_HELP_INVEN.size())) ++UI_Inven_all_help_state;
  SETUI();
  click();
}

void Game_Script_UI::toleft_help() {
  if (UI_Inven_all_help_state > 0) --UI_Inven_all_help_state;
  SETUI();
  click();
}

void Game_Script_UI::tox_help() {
  // Returns to the speed the player has chosen, which need not be 1.
  engine().time().timeScale = R().Get_Player_TimeSpeed();
  UI_State_All = menu_overlay::None;
  SETUI();
  click();
  // Written on closing, so opening the help alone doesn't set it.
  engine().prefs().setInt("HELP", 1);
}

// Closes whichever overlay is open, not just the hero's information, and leaves the time scale
// alone.
void Game_Script_UI::tox_charinfor() {
  UI_State_All = menu_overlay::None;
  SETUI();
  click();
}

// The outcome of the purchase isn't reported here, so the rows and the affordability are redrawn
// either way. The battle must act first, since both redraws read the levels and prices it holds.
void Game_Script_UI::toupgrade_hero(int hero) {
  if (!G()) return;
  G()->Upgrade_Hero(hero);
  CheckHeroData();
  Check_Upgrade_Alpha();
}

void Game_Script_UI::toupgrade_hero_all(int hero) {
  if (!G()) return;
  G()->Upgrade_Hero_all(hero);
  CheckHeroData();
  Check_Upgrade_Alpha();
}

// Redraws ---------------------------------------------------------------------------------------

void Game_Script_UI::SETUI() {
  // Every group is redrawn from its field on each call, hidden ones included, so a handler may
  // change several fields in any order before one call.
  showGroup(UI_INVEN, Sprite_Inven_Background, UI_State, ff::colors::gray);
  showGroup(UI_INVEN_SHOP, Sprite_Inven_Shop_Background, UI_State_Shop, ff::colors::white);
  showGroup(UI_INVEN_SKILL, Sprite_Inven_Skill_Background, UI_State_Skill, ff::colors::white);
  showGroup(UI_INVEN_HERO, Sprite_Inven_Hero_Background, UI_State_Hero, ff::colors::white);
  showGroup(UI_INVEN_POWER, Sprite_Inven_Power_Background, UI_State_Power, ff::colors::white);
  showGroup(UI_INVEN_ARTIPACT, Sprite_Inven_Artipact_Background, UI_State_Artipact, ff::colors::white);
  showGroup(UI_INVEN_ARMOR, Sprite_Inven_Armor_Background, UI_State_Armor, ff::colors::white);
  showGroup(UI_INVEN_ALL, {}, UI_State_All, ff::colors::white);

  showGroup(UI_INVEN_ALL_HELP_INVEN, {}, UI_Inven_all_help_state, ff::colors::white);
  // The close button replaces the right arrow on the last page. With 3 pages, index 0 shows only
  // the right arrow and "1 / 3"; index 2 shows the left arrow, the close button and "3 / 3". With
  // no pages the close button still shows, as 0 >= -1, so the help can be left.
  const int pages = static_cast<int>(UI_INVEN_ALL_HELP_INVEN.size());
  const int page = UI_Inven_all_help_state;
  show(OB_BTN_HELP_LEFT, page > 0);
  show(OB_BTN_HELP_RIGHT, page < pages - 1);
  show(OB_BTN_HELP_RIGHT_X, page >= pages - 1);
  if (Label_Help_Numb) SetFitted(Label_Help_Numb, std::to_string(page + 1) + " / " + std::to_string(pages));

  showGroup(UI_INVEN_ALL_HERO, Sprite_Inven_HeroPlus_Background, UI_State_All_Inven, ff::colors::gray);
  showGroup(UI_INVEN_ALL_QUEST, Sprite_Inven_Quest_Background, UI_State_Quest, ff::colors::white);
}

void Game_Script_UI::SETUI_Update() {
  auto* g = G();
  if (!g) return;
  // A run that draws nothing has none of these labels: nothing to read or format.
  const bool anyLabel = Label_DungeonNum || Label_Gold || Label_Gem || Label_Gem_Quest || Label_Bone || Label_Key ||
                        Label_Key_Infor || Label_Honer || Label_Dps || Label_Potion || Label_SoulStone ||
                        std::any_of(Label_Material_Armor.begin(), Label_Material_Armor.end(),
                                    [](const ff::Label* l) { return l != nullptr; });
  if (!anyLabel) return;
  DataBaseScript& r = R();
  Purse& p = purse();
  // Formatting allocates, so a label is only rewritten when its figure moved.
  auto changed = [this](std::size_t slot, double v) {
    // Until the first full pass is done every figure counts as changed. A call also stores the new
    // value, so asking twice for one slot in the same pass answers true only once after that.
    if (shownValid_ && shown_[slot] == v) return false;
    shown_[slot] = v;
    return true;
  };
  // Kept from before the pass, so the caps and the damage below are computed at once instead of
  // waiting for the thirtieth frame.
  const bool first = !shownValid_;
  if (changed(0, g->NowWave) && Label_DungeonNum)
    SetFitted(Label_DungeonNum, L(185) + " " + std::to_string(g->NowWave) + string_floor);
  if (changed(1, p.Amount(Coin::Gold)) && Label_Gold) SetFitted(Label_Gold, fmt(p.Amount(Coin::Gold)));
  if (changed(2, p.Amount(Coin::Gem))) {
    if (Label_Gem) SetFitted(Label_Gem, fmt(p.Amount(Coin::Gem)));
    if (Label_Gem_Artifact) SetFitted(Label_Gem_Artifact, fmt(p.Amount(Coin::Gem)));
  }
  // The overlay test comes first, so slot 16 stays untouched while the quests are closed. If gems
  // fall from 100 to 80 meanwhile, the slot still holds 100 and the label is corrected on the
  // first step after opening.
  if (UI_State_All == menu_overlay::Quests && changed(16, p.Amount(Coin::Gem)) && Label_Gem_Quest)
    SetFitted(Label_Gem_Quest, fmt(p.Amount(Coin::Gem)));
  if (changed(3, p.Amount(Coin::Bone)) && Label_Bone) SetFitted(Label_Bone, fmt(p.Amount(Coin::Bone)));
  if (changed(4, p.Amount(Coin::Key))) {
    if (Label_Key) SetFitted(Label_Key, fmt(p.Amount(Coin::Key)));
    if (Label_Key_Infor) SetFitted(Label_Key_Infor, fmt(p.Amount(Coin::Key)));
  }
  if (changed(5, p.Amount(Coin::Honer)) && Label_Honer) SetFitted(Label_Honer, fmt(p.Amount(Coin::Honer)));
  // Caps and the party's damage move only with purchases; twice a second is enough for them.
  if (first || refreshSoon_ || engine().time().frameCount % 30 == 0) {
    refreshSoon_ = false;
    capPotion_ = r.Max_Poiton();
    capStone_ = r.Max_Soulstone();
    const int dps = r.GetDps();
    if (changed(10, dps) && Label_Dps)
      SetFitted(Label_Dps, L(186) + ": " + fmt(dps));  // no language of ours spaces a colon
  }
  // The single | is deliberate: both calls must run so that both slots are stored. With ||, a step
  // that moved the potions from 5 to 6 and the cap from 10 to 12 would leave the cap's slot at 10
  // and rewrite the label again on the next step.
  if ((changed(6, p.Amount(Count::Potion)) | changed(7, capPotion_)) && Label_Potion)
    SetFitted(Label_Potion, std::to_string(p.Amount(Count::Potion)) + " / " + std::to_string(capPotion_));
  const int stones = p.Amount(Count::SoulStone);
  if ((changed(8, stones) | changed(9, capStone_)) && Label_SoulStone)
    SetFitted(Label_SoulStone, std::to_string(stones) + " / " + std::to_string(capStone_));
  // Materials use the slots from 11 up, and slot 16 belongs to the quest gems, so there is room
  // for five labels. A longer list needs the slots renumbered.
  for (std::size_t i = 0; i < Label_Material_Armor.size(); ++i) {
    const int held = p.Material(static_cast<int>(i));
    if (changed(11 + i, held) && Label_Material_Armor[i]) SetFitted(Label_Material_Armor[i], std::to_string(held));
  }
  shownValid_ = true;
}

void Game_Script_UI::CheckHeroData() {
  auto* g = G();
  auto* t = DataTableManager::instance;
  if (!g) return;
  DataBaseScript* r = &R();
  refreshSoon_ = true;  // a new level moves the party's damage at once
  for (int i = 0; i < 5; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (Label_Name_Player[s] && t)
      SetFitted(Label_Name_Player[s], t->GetLanguageData_Data(tables::kHeroTable[i].nameDataText));
    // The level comes from the battle's own hero data, the same place ShowForSale takes the price
    // from, so a row's level and price agree.
    const int level = g->Player_Data[s].M_Lv;
    // Each row compares the abilities at this level with those one level up. Of the four, 0 is
    // shown as damage, 1 as the As label and 2 as hit points. The two member arrays are reused for
    // each hero and hold the last one's figures after the loop.
    const auto now = r->GetHeroData_JustAbility(i, level);
    const auto next = r->GetHeroData_JustAbility(i, rules::add(level, 1));
    for (std::size_t k = 0; k < 4; ++k) {
      now_herodata[k] = now[k];
      next_herodata[k] = next[k];
    }
    if (Label_Lv_Player[s]) SetFitted(Label_Lv_Player[s], "LV." + std::to_string(level));
    const int plus = rules::at(rec().HeroPlus, i);
    // A plus of 0 blanks the label instead of showing "+0"; 3 gives "+3".
    if (Label_Plus_Player[s]) SetFitted(Label_Plus_Player[s], plus == 0 ? std::string() : ff::cat("+", plus));
    if (Label_Damage_Player[s])
      SetFitted(Label_Damage_Player[s], fmt(now_herodata[0]) + " -> [99ff00]" + fmt(next_herodata[0]) + "[-]");
    if (Label_Hp_Player[s])
      SetFitted(Label_Hp_Player[s], fmt(now_herodata[2]) + " -> [99ff00]" + fmt(next_herodata[2]) + "[-]");
    if (Label_As_Player[s]) SetFitted(Label_As_Player[s], std::to_string(now_herodata[1]));
    ShowForSale(i);
    const std::string face = r->Get_Sprite_Name_Hero(i, rules::at(rec().HeroRank, i));
    if (Sprite_Portrait_Player[s]) Sprite_Portrait_Player[s]->picture = face;
    if (Sprite_Portrait_Armor[s]) Sprite_Portrait_Armor[s]->picture = face;
  }
  const std::string multi = ff::cat("x", r->Get_Upgrade_Multy_Numb(engine().prefs().getInt("UPGRADE_MULTY")));
  for (ff::Label* l : Label_Upgrade_Multy)
    if (l) SetFitted(l, multi);
}

// Past level 20724 the price wraps to zero or below and the battle sells no more levels: the
// row shows the maximum plate in place of its buy buttons and no price.
void Game_Script_UI::ShowForSale(int hero) {
  const auto s = static_cast<std::size_t>(hero);
  // The battle isn't tested here: CheckHeroData has returned already if there is none, and any new
  // caller must do the same.
  const int price = G()->Player_Data[s].Price_Upgrade;
  const bool forSale = price > 0;
  if (Sprite_Button_Upgrade_Player[s]) show(&Sprite_Button_Upgrade_Player[s]->object(), forSale);
  if (Sprite_Button_Upgrade_Player_All[s]) show(&Sprite_Button_Upgrade_Player_All[s]->object(), forSale);
  show(OB_MAX_Player[s], !forSale);
  if (Label_Price_Upgrade_Player[s]) SetFitted(Label_Price_Upgrade_Player[s], forSale ? fmt(price) : std::string());
}

void Game_Script_UI::Check_Upgrade_Alpha() {
  auto* g = G();
  if (!g) return;
  const double gold = purse().Amount(Coin::Gold);
  bool any = false;
  for (std::size_t i = 0; i < 5; ++i) {
    const int price = g->Player_Data[i].Price_Upgrade;
    // A price of zero or below has to be tested by itself, because gold is never less than a
    // wrapped negative price and the row would look affordable. With 500 gold, a price of 500 is
    // bright, 501 is dimmed and -10 is dimmed by the first test.
    const bool poor = price <= 0 || gold < price;
    const float a = poor ? 0.3f : 1.0f;
    if (Sprite_Button_Upgrade_Player[i]) Sprite_Button_Upgrade_Player[i]->alpha = a;
    if (Sprite_Button_Upgrade_Player_All[i]) Sprite_Button_Upgrade_Player_All[i]->alpha = a;
    if (!poor) any = true;
  }
  // One affordable hero is enough to light both upgrade points. Only the alpha of the buttons
  // changes; nothing here stops them from being pressed.
  update_bool_redon_upgrade = any;
  show(RedPoint_HeroUpgrade, any);
  show(RedPoint_HeroUpgrade_inbtn, any);
  // A plus level or a special draw the player can pay for.
  for (int h = 0; h < 5; ++h)
    if (ff::Object* dot = RedPoint_HeroPlus[static_cast<std::size_t>(h)]) show(dot, Plus_Script::CanBuyFor(h));
}

void Game_Script_UI::SetUI_Check_RedOn() {
  const GameData& g = rec();
  Max_Cleared_Stage_ = g.MAX_DUNGEON;
  const int need = R().NEED_DUNGEON_BTN;
  // The point needs both a best stage past the requirement and at least one raid ticket, so it
  // goes out again after a save in which the last ticket was spent.
  Bool_RedOn_Dungeon = Max_Cleared_Stage_ > need && g.RaidTicket >= 1;
  show(RED_ON_DUNGEON, Bool_RedOn_Dungeon);
}

void Game_Script_UI::Check_Lock_Setting() {
  const int m = rec().MAX_DUNGEON;
  const DataBaseScript& r = R();
  // These arrays run in parallel: position k is the same feature in each, artifacts, armor, then
  // dungeon. A new lock needs an entry in every one and a larger loop bound.
  const int needs[3] = {r.NEED_ARTIPACT_BTN, r.NEED_ARMOR_BTN, r.NEED_DUNGEON_BTN};
  ff::Label* texts[3] = {Label_Lock_Artipact, Label_Lock_Armor, Label_Lock_Dungeon};
  ff::Object* covers[3] = {OB_LOCK_ARTIPACT, OB_LOCK_ARMOR, OB_LOCK_DUNGEON};
  ff::Collider* areas[3] = {Collider_ARTIPACT_Btn, Collider_ARMOR_Btn, Collider_DUNGEON_Btn};
  bool* flags[3] = {&artipact_btn_on, &armor_btn_on, &dungeon_btn_on};
  for (int k = 0; k < 3; ++k) {
    if (texts[k]) SetFitted(texts[k], L(58) + std::to_string(needs[k]) + L(249));
    // Reaching the requirement exactly is enough: with a need of 30, a best stage of 29 stays
    // locked and 30 opens. The cover is only a picture, so the button's touch area is switched off
    // along with it.
    const bool open = m >= needs[k];
    show(covers[k], !open);
    if (areas[k]) areas[k]->setEnabled(open);
    *flags[k] = open;
  }
}

void Game_Script_UI::SetUI_MAX_potion_soulstone() {
  const DataBaseScript& r = R();
  if (Label_Max_Soulstone) SetFitted(Label_Max_Soulstone, "MAX " + std::to_string(r.Max_Soulstone()));
  if (Label_Max_Potion) SetFitted(Label_Max_Potion, "MAX " + std::to_string(r.Max_Poiton()));
  if (Label_Max_Dstone) SetFitted(Label_Max_Dstone, "MAX " + std::to_string(r.Max_Raid_Ticekt()));
}

void Game_Script_UI::GET_SoulStone(int n) {
  Purse& p = purse();
  // A reference into the purse, so the sum and the cap below change the held amount directly.
  int& stones = p.Amount(Count::SoulStone);
  stones = rules::add(stones, n);
  const int cap = R().Max_Soulstone();
  // What goes over the cap is lost. With a cap of 10, holding 9 and gaining 3 makes 12, which is
  // cut to 10. This comes before Save so that the stored amount respects the cap.
  if (stones > cap) stones = cap;
  p.Save();
  SetUI_RecoveryVideo();
  fx::Sound(fx::sound::Gain);
}

void Game_Script_UI::ViewEnd_soulstone() { GET_SoulStone(3); }

void Game_Script_UI::SetUI_RecoveryVideo() {
  // The video offer shows only while at least one more stone fits; at the cap the lock takes the
  // button's place. It is redrawn only when called, so code that changes the stones elsewhere has
  // to call it.
  const bool room = purse().Amount(Count::SoulStone) < R().Max_Soulstone();
  show(BTN_VIDEO_SOULSTONE, room);
  show(BTN_SOULSTONE_INSHIP, room);
  show(BTN_SOULSTONE_LOCK_INSHIP, !room);
}

void Game_Script_UI::SetBanner_Pos_Setting() {
  if (UI_BOT_POS) UI_BOT_POS->position = {0, 0};
}

void Game_Script_UI::SetLanguage_Selected() {
  // All marks are cleared first, so a stored language outside the list leaves none selected.
  for (ff::Object* o : SelectedLanguage) show(o, false);
  const int lang = engine().prefs().getInt("Language");
  if (lang >= 0 && static_cast<std::size_t>(lang) < SelectedLanguage.size())
    show(SelectedLanguage[static_cast<std::size_t>(lang)], true);
}

std::span<const ff::OpEntry> Game_Script_UI::ops() const {
  // Maps the names by which operations are called to the methods, so renaming a method must leave
  // its text as it is wherever a scene uses it. The table is static because the returned span only
  // points into it. A method left out, such as HideMenu, can't be reached by name through this
  // table.
  static constexpr ff::OpEntry table[] = {
      ff::op<&Game_Script_UI::Select_Bot>("Select_Bot"),
      ff::op<&Game_Script_UI::Select_Top_Hero>("Select_Top_Hero"),
      ff::op<&Game_Script_UI::Select_Top_POWER>("Select_Top_POWER"),
      ff::op<&Game_Script_UI::Select_Top_Skill>("Select_Top_Skill"),
      ff::op<&Game_Script_UI::Select_Top_Artifact>("Select_Top_Artifact"),
      ff::op<&Game_Script_UI::Select_Top_Armor>("Select_Top_Armor"),
      ff::op<&Game_Script_UI::Select_Top_Shop>("Select_Top_Shop"),
      ff::op<&Game_Script_UI::toplus_ticket>("toplus_ticket"),
      ff::op<&Game_Script_UI::tocharinfor>("tocharinfor"),
      ff::op<&Game_Script_UI::Select_Top_plus>("Select_Top_plus"),
      ff::op<&Game_Script_UI::toquest>("toquest"),
      ff::op<&Game_Script_UI::to_quest>("to_quest"),
      ff::op<&Game_Script_UI::topause_new>("topause_new"),
      ff::op<&Game_Script_UI::tohelp>("tohelp"),
      ff::op<&Game_Script_UI::toright_help>("toright_help"),
      ff::op<&Game_Script_UI::toleft_help>("toleft_help"),
      ff::op<&Game_Script_UI::tox_help>("tox_help"),
      ff::op<&Game_Script_UI::tox_charinfor>("tox_charinfor"),
      ff::op<&Game_Script_UI::toupgrade_hero>("toupgrade_hero"),
      ff::op<&Game_Script_UI::toupgrade_hero_all>("toupgrade_hero_all"),
      ff::op<&Game_Script_UI::SETUI>("SETUI"),
      ff::op<&Game_Script_UI::CheckHeroData>("CheckHeroData"),
      ff::op<&Game_Script_UI::Check_Upgrade_Alpha>("Check_Upgrade_Alpha"),
      ff::op<&Game_Script_UI::SetUI_Check_RedOn>("SetUI_Check_RedOn"),
      ff::op<&Game_Script_UI::Check_Lock_Setting>("Check_Lock_Setting"),
      ff::op<&Game_Script_UI::SetUI_MAX_potion_soulstone>("SetUI_MAX_potion_soulstone"),
      ff::op<&Game_Script_UI::GET_SoulStone>("GET_SoulStone"),
      ff::op<&Game_Script_UI::ViewEnd_soulstone>("ViewEnd_soulstone"),
      ff::op<&Game_Script_UI::SetUI_RecoveryVideo>("SetUI_RecoveryVideo"),
      ff::op<&Game_Script_UI::SetLanguage_Selected>("SetLanguage_Selected"),
  };
  return table;
}
