/*
 * Turns figures from the rules and the saved record into labels and pictures; the components here
 * do not call one another. The bonus summary and the stars read their source when shown, while the
 * digits wait to be sent a value. The name plate also writes: it puts its level into the record,
 * and a name too when the record has none.
 */
#include "screens/small_displays.hpp"

#include "platform/game_services.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

// Bonus summary ----------------------------------------------------------------------------------

void Infor_Ability::onEnable() { SetUI(); }

void Infor_Ability::SetUI() {
  auto* r = DataBaseScript::instance;
  if (!r) return;
  const auto a = r->GetAdded_Data();
  auto put = [](ff::Label* l, int v) {
    if (l) l->setText(ff::cat("+", v, "%"));
  };
  // The order follows entries 1 to 12 of GetAdded_Data, entry 0 being passed over; moving a label
  // here puts another bonus's value in it.
  ff::Label* labels[12] = {Label_Damage_Per,       Label_Hp_Per,   Label_Attack_Speed_Per, Label_Skill_Spd_up,
                           Label_Skill_Damage_Per, Label_Get_Gold, Label_Get_Key,          Label_Get_Reduce,
                           Label_Cri_Per,          Label_Cri_Dam,  Label_MCri_Per,         Label_MCri_Dam};
  for (std::size_t i = 0; i < 12; ++i) put(labels[i], a[i + 1]);
  put(Label_TimeSpeed, r->Get_Total_Time_Speed_Up());
}

// Stars ------------------------------------------------------------------------------------------

void SetGradeStar::onEnable() {
  if (!HeroArmorStar) return;
  const int rank = rules::at(DataManager::Instance().gameData.HeroRank, HeroNum);
  // Ranks count from 0, so rank 4 lights five stars, and with Hero_Next it asks for 6, one star of
  // the second tier.
  SetStar(rules::add(rank, Hero_Next ? 2 : 1));
}

void SetGradeStar::SetStar(int n) {
  if (n > 10) n = 10;
  // Emptied first, or a lower number would leave stars lit from the last call.
  for (ff::Sprite* s : Sprite_Star)
    if (s) s->picture = "star_empty";
  const bool secondTier = n >= 6;
  // 8 lights three second-tier stars and 10 all five; 0 or less lights none.
  const int lit = secondTier ? n - 5 : n;
  for (int i = 0; i < lit && i < 5; ++i)
    if (ff::Sprite* s = Sprite_Star[static_cast<std::size_t>(i)]) s->picture = secondTier ? "star_full_2" : "star_full";
}

std::span<const ff::OpEntry> SetGradeStar::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&SetGradeStar::SetStar>("SetStar")};
  return table;
}

// Digit numbers ----------------------------------------------------------------------------------

void Lv_Text::SetTextData(int v) {
  int d = v;
  bool thousands = false;
  if (Bool_With_K) {
    // With the mark, 12345 becomes 12 and anything above 999999 stays at 999.
    if (v > 999999) {
      d = 999;
      thousands = true;
    } else if (v >= 1000) {
      d = v / 1000;
      thousands = true;
    }
    Numb_Ins = d;
  }
  int digits = 1;
  // Zero still counts as one digit.
  for (int x = d / 10; x != 0; x /= 10) ++digits;
  auto vis = [this](std::size_t i, bool on) {
    if (NumberRender[i]) NumberRender[i]->object().setActive(on);
  };
  if (digits >= 1 && digits <= 3)
    for (std::size_t i = 0; i < 3; ++i) vis(i, static_cast<int>(i) < digits);
  const int shown = d >= 1000 ? 999 : d;
  // The second remainder keeps the index within 0 to 9 for a negative number, whose first
  // remainder is negative.
  auto digitOf = [](int x) { return static_cast<std::size_t>(((x % 10) + 10) % 10); };
  // 247 gives 247, 24 and 2, whose last digits are 7, 4 and 2.
  const int parts[3] = {shown, shown / 10, shown / 100};
  for (std::size_t i = 0; i < 3; ++i)
    if (NumberRender[i]) NumberRender[i]->picture = Sprite[digitOf(parts[i])];
  if (OB_K && Bool_With_K)
    show(OB_K, thousands);
  else if (OB_K)
    show(OB_K, false);
}

std::span<const ff::OpEntry> Lv_Text::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Lv_Text::SetTextData>("SetTextData")};
  return table;
}

// Player plate -----------------------------------------------------------------------------------

void PlayerInfor1::start() { startRoutine(WaitSetName()); }

ff::Routine PlayerInfor1::WaitSetName() {
  co_await ff::wait(0.1f);
  SetName();
}

void PlayerInfor1::SetName() {
  auto& dm = DataManager::Instance();
  dm.gameData.playerLevel = int_lv;
  if (SaveLv) {
    dm.LoadData();
    // Set again because the load may have replaced the level written above.
    dm.gameData.playerLevel = int_lv;
    dm.SaveData();
  }
  // A reference, so assigning to it below changes the record itself.
  auto& name = dm.gameData.UserName;
  if (!name || name->empty()) {
    auto& services = ff::gameServices();
    if (services.IsLogined()) {
      name = services.Get_User_Name();
      UserName_String = *name;
      Purse::Current().Save();
    } else {
      // The stand-by name is shown but not stored, so the next SetName looks for a real one again.
      UserName_String = "PLAYER00";
    }
  } else {
    UserName_String = *name;
  }
  if (PlayerName) PlayerName->setText(UserName_String);
}
