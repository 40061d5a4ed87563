/*
 * Walks the player through the quest rows, deriving the current goal from the record's done flags.
 * Check_Fast_Quest_Clear is the centre: it copies the current table row into the fq_ fields,
 * compares progress with the need and sets the two Bool_ flags. The kill handler and the reward
 * button work from those fields and flags, so a check must have run before either does anything.
 * Claiming a reward marks the row done, zeroes the counters, pays, saves and checks again.
 */
#include "activities/fast_quest.hpp"

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/tracking_manager.hpp"
#include "flow/menu_text.hpp"
#include "platform/log.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

namespace {

std::string L(int n) {
  auto* t = DataTableManager::instance;
  return t ? t->GetLanguageData(n) : std::string();
}

}  // namespace

void FastQuest::awake() {
  instance = this;
  // Type 0 keeps the kill handler idle until a check has read a goal.
  QUEST_TYPE_INS = 0;
  AfterSaveList::Current().Add(AfterSave::FastQuests, this, [this] { Check_Fast_Quest_Clear(); });
  TrackingManager::SetKillListener([this] { Check_Fast_Quest_Clear_Enemy_Kill(); });
}

void FastQuest::start() {
  // The record is loaded when the game-data manager starts, just before this.
  if (DataManager::HasInstance()) rec().Fast_Quest_Now_index = Now_Quest_Index();
  State_Open_FQ = engine().prefs().getInt("LOBBY_FASTQUEST_POPUP");
  Check_Fast_Quest_Clear();
}

void FastQuest::onDestroy() {
  AfterSaveList::Current().Remove(this);
  TrackingManager::SetKillListener({});
  // Cleared only while it still points here, so a newer box that has already woken keeps its
  // pointer.
  if (instance == this) instance = nullptr;
}

int FastQuest::Now_Quest_Index() const {
  if (!DataManager::HasInstance()) return 1;
  const std::vector<bool>& done = rec().Fast_Quest;
  for (int i = 1; i <= MAX_INDEX_QUEST; ++i)
    if (!rules::at(done, i)) return i;
  // One past MAX_INDEX_QUEST, which Check_Fast_Quest_Clear takes as the whole chain being done.
  return 100;
}

// Types 5, 6 and 7 mostly read lasting values of the record (dungeon clears, player level, upgrade
// levels), which Reset_All_Value does not touch. Such a goal can be met the moment it comes up: a
// need of level 10 is already reached by a player at level 12. The other types read the counter
// slot of their own number, which starts from 0 after each reward.
int FastQuest::Get_Data_Quest_Now_Value(int t1, int t2) const {
  const GameData& g = rec();
  switch (t1) {
    case 5:
      if (t2 >= 0 && t2 <= 4) return rules::at(g.Dungeon_Clear, t2);
      if (t2 == 9) return g.MAX_DUNGEON;
      return rules::at(g.Fast_Quest_Now_Value, 5);
    case 6: return g.playerLevel;
    case 7:
      if (t2 >= 0 && t2 <= 3) return rules::at(g.UpgradeLv, t2);
      return rules::at(g.Fast_Quest_Now_Value, 7);
    default: return rules::at(g.Fast_Quest_Now_Value, t1);
  }
}

std::string FastQuest::Get_String_Quest_Name(int t1, int t2) const {
  switch (t1) {
    case 1: return L(371);
    case 2: return L(371) + " [" + L(373) + "]";
    case 3: return L(372) + " [" + L(126) + "]";
    case 4: return L(374);
    case 5:
      if ((t2 >= 0 && t2 <= 4) || t2 == 9)
        return DataBaseScript::instance ? DataBaseScript::instance->GetData_Dungeon_Name(t2) : std::string();
      return {};
    case 6: return L(219) + " Lv.";
    default: return {};
  }
}

std::string FastQuest::Get_Sprite_Reward(int type) {
  switch (type) {
    case 1: return "Icon_Gold";
    case 2:
    case 3: return "Icon_Gem";
    case 4: return "Icon_Bcoin";
    case 5: return "Icon_Blackgem";
    // An unknown type gives an empty name, on which Check_Fast_Quest_Clear switches the icon off.
    default: return {};
  }
}

// Joins the stored quest text and the count, with the progress in a colour tag that [-] closes: 3
// of 10 reads "([FF0000]3[-] / 10)", and the colour becomes 99FF66 once reached.
void FastQuest::writeGoal(bool reached, int progress) {
  if (!Label_Quest_Name) return;
  SetFitted(Label_Quest_Name, fq_quest_text + (reached ? " ([99FF66]" : " ([FF0000]") + std::to_string(progress) +
                                  "[-] / " + std::to_string(fq_need_value) + ")");
}

void FastQuest::Check_Fast_Quest_Clear() {
  if (!DataManager::HasInstance()) return;
  now_quest = Now_Quest_Index();
  Bool_Clear_This_Quest = false;
  Bool_All_Clear = now_quest > MAX_INDEX_QUEST;
  if (Bool_All_Clear) {
    // With no goal left, kill reports must stop changing the label.
    QUEST_TYPE_INS = 0;
    show(OB_RED_ICON, false);
  } else if (auto* t = DataTableManager::instance) {
    const RefFastquest& row = t->refFastquest.at(now_quest);
    fq_quest_type_1 = row.Q_QUEST_TYPE_1;
    fq_quest_type_2 = row.Q_QUEST_TYPE_2;
    fq_need_value = row.Q_QUEST_VALUE;
    fq_reward_type_1 = row.Q_REWARD_TYPE_1;
    fq_reward_type_2 = row.Q_REWARD_TYPE_2;
    fq_reward_price = row.Q_REWARD_VALUE;
    QUEST_TYPE_INS = fq_quest_type_1;
    fq_now_value = Get_Data_Quest_Now_Value(fq_quest_type_1, fq_quest_type_2);
    // Kept in a field so that writeGoal can redraw the count after a kill without building the
    // name again.
    if (Label_Quest_Name || Label_Quest_Reward) fq_quest_text = Get_String_Quest_Name(fq_quest_type_1, fq_quest_type_2);
    if (Label_Quest_Reward) SetFitted(Label_Quest_Reward, ff::cat("+", fq_reward_price));
    if (Sprite_Icon_Quest) {
      const std::string icon = Get_Sprite_Reward(fq_reward_type_1);
      Sprite_Icon_Quest->picture = icon;
      Sprite_Icon_Quest->setEnabled(!icon.empty());
    }
    Bool_Clear_This_Quest = fq_now_value >= fq_need_value;
    writeGoal(Bool_Clear_This_Quest, fq_now_value);
    show(OB_RED_ICON, Bool_Clear_This_Quest);
    show(BTN_REWARD_ON, Bool_Clear_This_Quest);
    show(BTN_REWARD_OFF, !Bool_Clear_This_Quest);
  }
  SetUI_FQ();
}

// The cheap path for kills, taken only for goal types 1 and 2. With a need of 10, counts 1 to 9
// just rewrite the label, the count of 10 runs the full check that turns the reward button on, and
// 11 changes nothing.
void FastQuest::Check_Fast_Quest_Clear_Enemy_Kill() {
  if (QUEST_TYPE_INS != 1 && QUEST_TYPE_INS != 2) return;
  ins_kill_enemy = rules::at(rec().Fast_Quest_Now_Value, QUEST_TYPE_INS);
  if (ins_kill_enemy < fq_need_value)
    writeGoal(false, ins_kill_enemy);
  else if (ins_kill_enemy == fq_need_value)
    Check_Fast_Quest_Clear();
}

void FastQuest::Reset_All_Value() {
  std::vector<std::int32_t>& v = rec().Fast_Quest_Now_Value;
  v.assign(100, 0);
}

void FastQuest::Get_Reward(int type1, int, int price) {
  if (type1 == 2) {
    Purse::Current().Amount(Coin::Gem) += price;
    if (auto* m = EffectManager::instance) m->POPUP_SYSMSG(1, price);
  }
  if (auto* m = EffectManager::instance) m->AudioPlay_Success(0);
}

void FastQuest::toget_reward() {
  if (auto* m = EffectManager::instance; m && !m->UI_ACTIVE) return;
  if (!Bool_Clear_This_Quest || Bool_All_Clear || !DataManager::HasInstance()) return;
  std::vector<bool>& done = rec().Fast_Quest;
  // A record with a shorter list is grown to 100 flags, so indexes up to 99 fit.
  if (done.size() <= static_cast<std::size_t>(now_quest)) done.resize(100);
  // The flag, the cleared counters and the reward are all set before the save, so one save carries
  // them together.
  done[static_cast<std::size_t>(now_quest)] = true;
  Reset_All_Value();
  Get_Reward(fq_reward_type_1, 0, fq_reward_price);
  // The save re-checks the goal (its after-save step), which moves on to the next row.
  Purse::Current().Save();
  Check_Fast_Quest_Clear();
}

void FastQuest::SetUI_FQ() {
  // Overrides the state in memory only; the stored preference keeps the player's last choice.
  if (Bool_All_Clear) State_Open_FQ = Hidden;
  switch (State_Open_FQ) {
    case Open:
      show(UI_INVENS_OPEN, true);
      show(UI_INVENS_CLOSE, false);
      break;
    case Folded:
      show(UI_INVENS_OPEN, false);
      show(UI_INVENS_CLOSE, true);
      break;
    case Hidden:
      show(UI_INVENS_OPEN, false);
      show(UI_INVENS_CLOSE, false);
      break;
    default: break;
  }
}

void FastQuest::toopenclose(int numb) {
  State_Open_FQ = numb;
  engine().prefs().setInt("LOBBY_FASTQUEST_POPUP", numb);
  SetUI_FQ();
  if (auto* m = EffectManager::instance) m->AudioPlay_Click(0);
}

std::span<const ff::OpEntry> FastQuest::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&FastQuest::toopenclose>("toopenclose"),
      ff::op<&FastQuest::toget_reward>("toget_reward"),
      ff::op<&FastQuest::Check_Fast_Quest_Clear>("Check_Fast_Quest_Clear"),
  };
  return table;
}
