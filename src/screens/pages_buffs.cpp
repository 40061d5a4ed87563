// The buff page, the potion page and the shop's items, with the reward offers behind them.
#include <array>
#include <string>

#include "battle/buff_script.hpp"
#include "battle/potion_script.hpp"
#include "battle/reward_offers.hpp"
#include "screens/game_script_ui.hpp"
#include "screens/menu_pages.hpp"
#include "screens/row_looks.hpp"
#include "tables/heroes.hpp"

namespace menu {

namespace {

// Finds the component by its object's name, so AddBuffRules has to run before a page is built.
// Gives null when the object is missing; the callers here test the result before they use it.
Buff_Script* buffs(Builder& b) {
  ff::Object* o = b.e.find("Buff_Script");
  return o ? o->get<Buff_Script>() : nullptr;
}
// The same lookup by name for the potions. On null, BuildPotionPage and BuildShopItems return at
// once and leave their page empty.
Potion_Script* potions(Builder& b) {
  ff::Object* o = b.e.find("Potion_Script");
  return o ? o->get<Potion_Script>() : nullptr;
}
// The target of the offer buttons' ops. It is the object, not one component: AddBuffRules puts
// both FullAD_Ingame and OrbitAds_Corvalune on it.
ff::Object* offers(Builder& b) { return b.e.find("OrbitAds_Corvalune"); }

const ff::Color kGreen = ff::Color::rgb(0x99ff00);

// A waiting offer's plate, in place of its button: gray, with the time left. It takes the taps
// the button under it would get.
ff::Object& waitPlate(Builder& b, ff::Object& parent, ff::Vec2 at, ff::Vec2 size, ff::Label*& time, int depth) {
  auto& plate = b.node(parent, "Lock", at);
  plate.add<ff::Sprite>("Btn_Gray_Off", size - ff::Vec2{0, 4}, depth);
  plate.add<ff::Collider>(size, 20);
  // Icon and time share the width without touching. On a plate 132 wide the icon is centred at -48
  // and ends at -38, while the label, 92 wide around 10, starts at -36. The gap stays 2 for other
  // widths, because both are worked out from size.x.
  b.sprite(plate, "Icon", "Icon_Speed", {20, 20}, {-size.x / 2 + 18, -2}, depth + 1);
  // `time` refers to the caller's pointer, so this assignment fills the slot's entry in
  // Label_BUFF_TIME directly.
  time = &b.label(plate, "Label_Time", {10, -2}, 18, ff::Align::Center, ff::colors::white, depth + 1, size.x - 40);
  // Hidden at first, so the offer button shows until the plate is switched on. The time label is a
  // child and comes and goes with it.
  plate.setActive(false);
  return plate;
}

// A green offer button: "+n Free" or a caption of its own.
ff::Object& offerButton(Builder& b, ff::Object& parent, const char* name, ff::Vec2 at, ff::Vec2 size, const char* op,
                        int num, int caption, std::string front) {
  // The op goes to the shared offer object, so the name and number given here are what tell one
  // offer from another.
  auto& o = b.button(parent, name, at, size, offers(b), op, num);
  o.add<ff::Sprite>("Btn_Green_On", size - ff::Vec2{0, 4}, kPage + 1);
  b.caption(o, "Label", {0, -2}, 19, caption, size.x - 14, ff::Align::Center, ff::colors::white, kPage + 2, false,
            std::move(front));
  return o;
}

// A blue gem button with its price; returns the price label.
ff::Label& gemButton(Builder& b, ff::Object& parent, ff::Object*& button, ff::Sprite*& sprite, ff::Vec2 at,
                     ff::Vec2 size, ff::Object* target, const char* op, int num = 0) {
  // Three results leave this function: the button and its face through the reference parameters,
  // and the price label as the return value. The caller passes the script's own fields, so they
  // are filled in place.
  auto& o = b.button(parent, "Btn_Buy", at, size, target, op, num);
  sprite = &o.add<ff::Sprite>("Btn_Blue_On", size - ff::Vec2{0, 4}, kPage + 1);
  b.sprite(o, "Gem", "Gem", {26, 26}, {-24, -2}, kPage + 2);
  auto& price = b.label(o, "Label_Price", {12, -3}, 22, ff::Align::Center, ff::colors::white, kPage + 3, 52);
  // `sprite` is the caller's pointer and has to be assigned above before it is dereferenced here.
  DimWithFace(o, *sprite);
  button = &o;
  return price;
}

// The "MAX" plate laid at the same place and size as a buy button, hidden until the script that
// receives it switches it on. Unlike waitPlate it adds no collider of its own.
ff::Object& maxPlate(Builder& b, ff::Object& parent, ff::Vec2 at, ff::Vec2 size) {
  auto& full = b.node(parent, "Btn_Lock", at);
  full.add<ff::Sprite>("Btn_Gray_Off", size - ff::Vec2{0, 4}, kPage + 1);
  b.label(full, "Label", {0, -2}, 20, ff::Align::Center, kDim, kPage + 2, size.x - 12).text = "MAX";
  full.setActive(false);
  return full;
}

// The buff slots as the page lists them: picture and texts.
struct BuffRow {
  // Index into Buff_Script's arrays and the number sent with the ops. It is not the row's place in
  // the list: the fifth row is slot 9.
  int slot;
  const char* picture;
  int name;
  int about;
};
// Slots 0 to 3 and 9 are the buffs with a row here. Slots 4 to 8 of the same arrays belong to the
// offers: 4 free gems, 5 free gold, 6 potions, 7 the hero page's soul stones, 8 the raid ticket. A
// new buff must not reuse one of those.
constexpr BuffRow kBuffRows[5] = {{0, "Coin_1000", 1000, 1005},
                                  {1, "Bone", 1001, 1006},
                                  {2, "Tab_Skill", 1002, 1007},
                                  {3, "Coin_100", 1003, 1008},
                                  {9, "Chest_Closed", 1004, 1009}};

// Under the header's counters: a chip per running buff, its picture and its time.
void buildHeaderRow(Builder& b, Buff_Script& buff) {
  ff::Object* header = b.e.find("Header");
  if (!header) return;
  auto& row = b.node(*header, "Buffs_Running", {0, 34});
  // Every chip is built at this same x; the left end and the step are handed to Buff_Script for
  // spacing them. Counted from its position, a chip reaches from -11 (half the icon) to 86 (label
  // start 14 plus width 72), so 97 units fit in a step of 100.
  buff.Header_Left = -336;
  buff.Header_Step = 100;
  for (const BuffRow& r : kBuffRows) {
    const auto s = static_cast<std::size_t>(r.slot);
    auto& chip = b.node(row, "Buff_" + std::to_string(r.slot), {buff.Header_Left, 0});
    b.sprite(chip, "Icon", r.picture, {22, 22}, {0, 0}, 52);
    buff.Header_Time[s] = &b.label(chip, "Label_Time", {14, 0}, 16, ff::Align::Left, kGreen, 52, 72);
    chip.setActive(false);
    buff.Header_Chip[s] = &chip;
  }
}

}  // namespace

// Creates the objects under the exact names that buffs(), potions() and offers() search for.
// Renaming one here without its lookup leaves the pages without their script.
void AddBuffRules(Pages& p) {
  ff::Engine& e = p.b.e;
  auto& offerObject = e.create("OrbitAds_Corvalune");
  offerObject.add<FullAD_Ingame>();
  offerObject.add<OrbitAds_Corvalune>();
  e.create("Buff_Script").add<Buff_Script>();
  e.create("Potion_Script").add<Potion_Script>();
}

void BuildBuffPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  Buff_Script* buff = buffs(b);
  if (!buff) return;
  ff::Object* target = b.e.find("Buff_Script");
  for (int k = 0; k < 5; ++k) {
    const BuffRow& r = kBuffRows[k];
    // `k` places the row on the page and `s` indexes the script's arrays. For the last row k is 4
    // and s is 9, so the two must not be swapped.
    const auto s = static_cast<std::size_t>(r.slot);
    auto& row = b.node(page, "Buff_" + std::to_string(r.slot), {0, kRowTop + kRowStep * static_cast<float>(k)});
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{712, 62}, kPage);
    // Lit behind the picture while the buff runs.
    auto& running = b.node(row, "Running", {-322, 0});
    running.add<ff::Panel>(ff::Vec2{56, 54}, ff::Color::rgb(0x3a8a2a, 220), kPage + 1);
    running.setActive(false);
    // For these five slots the "lock" entry is the lit panel behind the picture, while for the
    // offer slots it is the gray waiting plate. Switching it on therefore marks a running buff
    // here and covers a button there.
    buff->BTN_BUFF_LOCK[s] = &running;
    buff->Sprite_Icon_Buff[s] = &b.sprite(row, "Icon", r.picture, {44, 44}, {-322, 0}, kPage + 2);
    auto& twice = b.label(row, "Label_X2", {-306, 15}, 16, ff::Align::Center, ff::Color::rgb(0xffcc33), kPage + 3, 30);
    // The chest row, slot 9, keeps an empty label instead of the "x2" mark.
    twice.text = r.slot == 9 ? "" : "x2";
    b.caption(row, "Label_Name", {-286, -13}, 21, r.name, 236, ff::Align::Left, kGold, kPage + 2);
    b.caption(row, "Label_About", {-286, 14}, 15, r.about, 262, ff::Align::Left, kDim, kPage + 2);
    buff->Label_BUFF_TIME[s] = &b.label(row, "Label_Time", {36, 0}, 20, ff::Align::Center, kGreen, kPage + 2, 104);
    // Both buttons of a row send the slot, not the row's place, so tobuff and tobuff_gem receive 9
    // from the last row.
    auto& offer = b.button(row, "Btn_Offer", {162, 0}, {124, 56}, target, "tobuff", r.slot);
    offer.add<ff::Sprite>("Btn_Green_On", ff::Vec2{124, 52}, kPage + 1);
    // Raised: a caption on two lines would otherwise sit on the button's lip.
    b.caption(offer, "Label", {0, -4}, 18, 1010, 112, ff::Align::Center, ff::colors::white, kPage + 2).lines = 2;
    buff->BTN_BUFF[s] = &offer;
    auto& gem = b.button(row, "Btn_Gem", {290, 0}, {124, 56}, target, "tobuff_gem", r.slot);
    buff->Sprite_Alpha_Btn_Gem_Buff[s] = &gem.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{124, 52}, kPage + 1);
    b.sprite(gem, "Gem", "Gem", {20, 20}, {-27, -12}, kPage + 2);
    // Written once from the constant, the same price for each of the five rows; the label is not
    // handed to the script.
    b.label(gem, "Label_Price", {10, -13}, 18, ff::Align::Center, ff::colors::white, kPage + 3, 46).text =
        std::to_string(Buff_Script::kGemPrice);
    b.caption(gem, "Label_Time", {0, 8}, 15, 1011, 112, ff::Align::Center, kBlue, kPage + 3);
    DimWithFace(gem, *buff->Sprite_Alpha_Btn_Gem_Buff[s]);
  }
  // The attention marks: the buff sub-tab's own, and one on the hero tab's other corner.
  if (ff::Object* hero = page.parent()) {
    // Looked up by path, so the hero page's sub-tab has to exist already when this page is built.
    buff->RedPoint_inbtn = b.e.find(hero->path() + "/SubTab_2/RedPoint_inbtn");
    if (ff::Object* menuRoot = hero->parent()) {
      // Hung on the menu root, not on the hero page, so it can be seen while that page is hidden.
      auto& dot = b.node(*menuRoot, "RedPoint_Buff", {-344, kBarY - 30});
      dot.add<ff::Sprite>("Red_Dot", ff::Vec2{22, 22}, kBar + 6);
      dot.setActive(false);
      buff->RedPoint_ = &dot;
    }
  }
  // The hero page's soul-stone offer waits on slot 7.
  if (ff::Object* video = p.m.BTN_VIDEO_SOULSTONE)
    buff->BTN_BUFF_LOCK[7] = &waitPlate(b, *video, {0, 0}, {100, 44}, buff->Label_BUFF_TIME[7], kPage + 3);
  buildHeaderRow(b, *buff);
}

void BuildPotionPage(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  Potion_Script* pot = potions(b);
  if (!pot) return;
  ff::Object* target = b.e.find("Potion_Script");
  pot->Panel = &page;
  constexpr float top = -150;
  b.sprite(page, "Icon_Potion", "Potion", {40, 40}, {-330, top}, kPage + 1);
  p.m.Label_Potion =
      &b.label(page, "Label_Potion", {-304, top}, 26, ff::Align::Left, ff::colors::white, kPage + 2, 150);
  // The potion offer and its wait.
  auto& offer = offerButton(b, page, "Btn_Offer_Potion", {84, top}, {132, 44}, "ViewViedeo_Potion", 0, 927, "+5 ");
  // The buff script is optional here. Without it the rest of the page is still built, but slot 6
  // is not registered and has no waiting plate.
  if (Buff_Script* buff = buffs(b)) {
    buff->BTN_BUFF[6] = &offer;
    buff->BTN_BUFF_LOCK[6] = &waitPlate(b, page, {84, top}, {132, 44}, buff->Label_BUFF_TIME[6], kPage + 1);
  }
  // A hundred potions for gems.
  auto& buyRow = b.node(page, "Buy", {262, top});
  auto& buy = b.button(buyRow, "Btn_Buy", {0, 0}, {180, 44}, target, "buypotion_gem");
  buy.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{180, 40}, kPage + 1);
  // In Label_Amount_Potion, BTN_BUY and BTN_LOCK, entry 0 is this page and entry 1 the shop's
  // potion pack, which BuildShopItems fills. The two price labels have separate fields instead.
  pot->Label_Amount_Potion[0] =
      &b.label(buy, "Label_Amount", {-44, -3}, 20, ff::Align::Center, ff::colors::white, kPage + 2, 70);
  pot->Label_Amount_Potion[0]->text = "+100";
  b.sprite(buy, "Gem", "Gem", {24, 24}, {14, -2}, kPage + 2);
  pot->Label_Price_Potion_Panel =
      &b.label(buy, "Label_Price", {52, -3}, 20, ff::Align::Center, ff::colors::white, kPage + 2, 44);
  pot->BTN_BUY[0] = &buy;
  pot->BTN_LOCK[0] = &maxPlate(b, buyRow, {0, 0}, {180, 44});

  for (int h = 0; h < 5; ++h) {
    const auto s = static_cast<std::size_t>(h);
    // The rows stand at -98, -46, 6, 58 and 110. They are 48 high with a step of 52, which leaves
    // 4 between them.
    auto& row = b.node(page, "Hero_" + std::to_string(h), {0, -98 + 52.0f * static_cast<float>(h)});
    row.add<ff::Sprite>("Row_Frame", ff::Vec2{712, 48}, kPage);
    b.sprite(row, "Portrait", tables::HeroPicture(h, 1), {34, 42}, {-326, 0}, kPage + 1);
    // A half-clear dark panel and a gravestone over the portrait, one and two depths above it.
    // Built for each hero and hidden, then handed to the script to show.
    auto& grave = b.node(row, "Grave", {-326, 0});
    grave.add<ff::Panel>(ff::Vec2{40, 44}, ff::Color::rgb(0x17121a, 200), kPage + 2);
    b.sprite(grave, "Icon", "Grave", {30, 32}, {0, 0}, kPage + 3);
    grave.setActive(false);
    pot->UI_OB_GRAVE[s] = &grave;
    // The trailing bar under the health bar, the same size: what was just lost or gained shows in it.
    auto& after = b.node(row, "Bar_Hp_After", {-150, 0});
    auto& trail = after.add<ff::ProgressBar>();
    trail.size = {276, 24};
    trail.backColor = ff::Color::rgb(0x0c090d);
    trail.frontColor = ff::Color::rgb(0xff9933);
    trail.depth = kPage + 1;
    pot->BAR_HP_after[s] = &trail;
    auto& hpNode = b.node(row, "Bar_Hp", {-150, 0});
    auto& hp = hpNode.add<ff::ProgressBar>();
    hp.size = {276, 24};
    // The back is fully transparent so that the trailing bar, one depth lower at the same place,
    // shows past the end of the green part. An opaque back would cover it.
    hp.backColor = ff::Color::rgb(0x000000, 0);
    hp.frontColor = ff::Color::rgb(0x2b7a34);
    hp.depth = kPage + 2;
    pot->BAR_HP[s] = &hp;
    pot->Label_Hp[s] = &b.label(row, "Label_Hp", {-150, -1}, 16, ff::Align::Center, ff::colors::white, kPage + 3, 264);
    auto& drink = b.button(row, "Btn_Drink", {28, 0}, {72, 44}, target, "eat_potion", h);
    pot->Sprite_P_Btn[s] = &drink.add<ff::Sprite>("Btn_Green_On", ff::Vec2{72, 40}, kPage + 1);
    b.sprite(drink, "Potion", "Potion", {30, 30}, {0, -2}, kPage + 2);
    DimWithFace(drink, *pot->Sprite_P_Btn[s]);
    auto& autoBtn = b.button(row, "Btn_Auto", {130, 0}, {120, 44}, target, "autopotion", h);
    autoBtn.add<ff::Sprite>("Btn_SS", ff::Vec2{120, 40}, kPage + 1);
    auto& box = b.node(autoBtn, "Box", {-40, -2});
    box.add<ff::Panel>(ff::Vec2{26, 26}, ff::Color::rgb(0x1c1620), kPage + 2);
    // The box itself stays; the check mark alone is handed over as the sign of the hero's auto
    // setting.
    pot->Sprite_Auto_Check[s] = &b.sprite(box, "Check", "Check_Mark", {26, 26}, {0, 0}, kPage + 3);
    b.caption(autoBtn, "Label", {14, -2}, 18, 1013, 76, ff::Align::Center, ff::colors::white, kPage + 2);
    auto& down = b.button(row, "Btn_Down", {214, 0}, {38, 44}, target, "potion_threshold_down", h);
    down.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{36, 40}, kPage + 1);
    b.label(down, "Label", {0, -3}, 24, ff::Align::Center, ff::colors::white, kPage + 2, 30).text = "-";
    // Exactly fills the room between the two buttons: 66 wide around 270 is 237 to 303, while "-"
    // ends at 233 and "+" begins at 307.
    pot->Label_Auto_Value[s] = &b.label(row, "Label_Below", {270, 0}, 18, ff::Align::Center, kGold, kPage + 2, 66);
    auto& up = b.button(row, "Btn_Up", {326, 0}, {38, 44}, target, "potion_threshold_up", h);
    up.add<ff::Sprite>("Btn_Blue_On", ff::Vec2{36, 40}, kPage + 1);
    b.label(up, "Label", {0, -3}, 24, ff::Align::Center, ff::colors::white, kPage + 2, 26).text = "+";
  }
}

void BuildShopItems(Pages& p, ff::Object& page) {
  Builder& b = p.b;
  Potion_Script* pot = potions(b);
  Buff_Script* buff = buffs(b);
  // Both scripts are needed: the offers register with one and the packs with the other, so nothing
  // is built when either is missing.
  if (!pot || !buff) return;
  ff::Object* target = b.e.find("Potion_Script");
  // The whole shop, the parent of this sub-tab's page, not the page itself.
  pot->Shop = page.parent();
  // The lambda returns the row and leaves its amount label here. Each call overwrites it, so a
  // label that the script needs must be stored before the next row is made.
  ff::Label* amountLabel = nullptr;
  auto row = [&](int k, const char* name, const char* picture, int title, const std::string& amount) -> ff::Object& {
    auto& r = b.node(page, name, {0, kRowTop + kRowStep * static_cast<float>(k)});
    r.add<ff::Sprite>("Row_Frame", ff::Vec2{712, 62}, kPage);
    b.sprite(r, "Icon", picture, {44, 44}, {-322, 0}, kPage + 1);
    b.caption(r, "Label_Name", {-286, -12}, 22, title, 240, ff::Align::Left, kGold, kPage + 2);
    amountLabel = &b.label(r, "Label_Amount", {-286, 14}, 17, ff::Align::Left, ff::colors::white, kPage + 2, 240);
    amountLabel->text = amount;
    return r;
  };
  constexpr ff::Vec2 kOffer{180, 56};
  constexpr float kRight = 262;
  // The free gold and the free gems, each with its wait.
  auto& gold = row(0, "Offer_Gold", "Coin_1000", 1014, "");
  b.caption(gold, "Label_About", {-286, 14}, 15, 1020, 330, ff::Align::Left, kDim, kPage + 2);
  buff->BTN_BUFF[5] = &offerButton(b, gold, "Btn_Offer", {kRight, 0}, kOffer, "ViewViedeo", 0, 927, "");
  buff->BTN_BUFF_LOCK[5] = &waitPlate(b, gold, {kRight, 0}, kOffer, buff->Label_BUFF_TIME[5], kPage + 1);
  auto& gems = row(1, "Offer_Gem", "Gem", 1015, "+10");
  buff->BTN_BUFF[4] = &offerButton(b, gems, "Btn_Offer", {kRight, 0}, kOffer, "ViewViedeo_gem", 0, 927, "");
  buff->BTN_BUFF_LOCK[4] = &waitPlate(b, gems, {kRight, 0}, kOffer, buff->Label_BUFF_TIME[4], kPage + 1);
  // The three packs for gems.
  auto& potionPack = row(2, "Pack_Potion", "Potion", 1016, "+100");
  // Entry 1 is the shop's copy of the potion pack; it sends the same buypotion_gem op as the
  // potion page's button.
  pot->Label_Amount_Potion[1] = amountLabel;
  pot->Label_Price_Potion = &gemButton(b, potionPack, pot->BTN_BUY[1], pot->Btn_Sprite_Potion_pack, {kRight, 0}, kOffer,
                                       target, "buypotion_gem");
  pot->BTN_LOCK[1] = &maxPlate(b, potionPack, {kRight, 0}, kOffer);
  auto& stonePack = row(3, "Pack_SoulStone", "SoulStone", 1017, "+100");
  pot->Label_Amount_Soulstone = amountLabel;
  pot->Label_Price_Soulstone = &gemButton(b, stonePack, pot->BTN_SHOP_NORMAL_SSTONE_BUY, pot->Btn_Sprite_Soulstone_pack,
                                          {kRight, 0}, kOffer, target, "buysoulstone_gem");
  pot->BTN_SHOP_NORMAL_SSTONE_LOCK = &maxPlate(b, stonePack, {kRight, 0}, kOffer);
  // The amount label is not stored for this pack, so its "+1" stays as written here.
  auto& ticketPack = row(4, "Pack_RaidTicket", "RaidTicket", 1018, "+1");
  pot->Label_Price_Dstone = &gemButton(b, ticketPack, pot->BTN_SHOP_NORMAL_DSTONE_BUY, pot->Btn_Sprite_Dstone_pack,
                                       {kRight, 0}, kOffer, target, "buydstone_gem");
  pot->BTN_SHOP_NORMAL_DSTONE_LOCK = &maxPlate(b, ticketPack, {kRight, 0}, kOffer);
  // A free raid ticket beside the bought one.
  constexpr ff::Vec2 kSmall{132, 56};
  buff->BTN_BUFF[8] = &offerButton(b, ticketPack, "Btn_Offer", {84, 0}, kSmall, "ViewViedeo_Dstone", 0, 927, "+1 ");
  buff->BTN_BUFF_LOCK[8] = &waitPlate(b, ticketPack, {84, 0}, kSmall, buff->Label_BUFF_TIME[8], kPage + 1);
}

}  // namespace menu
