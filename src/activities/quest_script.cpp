/*
 * Pays out finished quests and keeps the red marker in step with them. A plain claim runs
 * QuestEnd, which checks, pays and shows the gain. A doubled one runs QuestEnd_Video, which only
 * opens the offer; the payment follows in Quest_End_VideoView through the grant registered in
 * awake. Both payments meet in claimed, which changes the record.
 */
#include "activities/quest_script.hpp"

#include "battle/feedback.hpp"
#include "battle/fx_calls.hpp"
#include "battle/reward_offers.hpp"
#include "battle/uief_w_script.hpp"
#include "record/data_manager.hpp"
#include "record/purse.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace {

bool claimable(int q) {
  return DataBaseScript::instance && DataManager::HasInstance() && DataBaseScript::instance->Quest_Bool(q);
}

}  // namespace

void Quest_Script::awake() {
  instance = this;
  // The lambda looks instance up when it runs instead of capturing this, so a grant that arrives
  // after the component is gone does nothing.
  FullAD_Ingame::SetGrant(kOfferType, [](int q) {
    if (instance) instance->Quest_End_VideoView(q);
  });
}

void Quest_Script::onDestroy() {
  FullAD_Ingame::SetGrant(kOfferType, {});
  if (instance == this) instance = nullptr;
}

void Quest_Script::update(float dt) {
  Stream_Time += dt;
  // Spaces the scan over the quests about Time_Repeat seconds apart instead of running it each
  // frame.
  if (Stream_Time > Time_Repeat) {
    Check_Red_Icon();
    Stream_Time = 0;
  }
}

bool Quest_Script::AnyClaimable() const {
  for (int q = 0; q < Max_Quest_Inven; ++q)
    if (claimable(q)) return true;
  return false;
}

void Quest_Script::Check_Red_Icon() {
  const bool on = AnyClaimable();
  if (Red_Icon && Red_Icon->activeSelf() != on) Red_Icon->setActive(on);
}

void Quest_Script::claimed(int q, int gems) {
  GameData& g = DataManager::Instance().gameData;
  // A record with fewer levels than quests grows here: with 8 entries and q = 10 it becomes 11,
  // the new ones zero.
  if (g.QuestLv.size() <= static_cast<std::size_t>(q)) g.QuestLv.resize(static_cast<std::size_t>(q) + 1);
  g.QuestLv[static_cast<std::size_t>(q)] = rules::add(g.QuestLv[static_cast<std::size_t>(q)], 1);
  // The battle's gem gain: added to the live block and saved.
  Purse& p = Purse::Current();
  p.Amount(Coin::Gem) += gems;
  p.Save();
  // Told after the level and gems have changed, so a redraw reads the new values.
  if (OnClaimed) OnClaimed();
  Check_Red_Icon();
}

void Quest_Script::QuestEnd(int q) {
  if (!claimable(q)) return;
  // Read before claimed moves the level on, so the amount belongs to the level being claimed.
  const int gems = DataBaseScript::instance->Quest_Get_Gem(q);
  claimed(q, gems);
  if (auto* u = UIEF_W_Script::instance) u->Make_UI_Effect(0);
  fx::Sound(fx::sound::RewardClaimed);
  if (auto* m = EffectManager::instance) m->Popup_Msg_GetGem(gems);
}

void Quest_Script::QuestEnd_Video(int q) {
  if (!claimable(q)) return;
  if (auto* u = UIEF_W_Script::instance) u->Make_UI_Effect(0);
  fx::Sound(fx::sound::LevelUp);
  if (auto* offers = OrbitAds_Corvalune::instance) offers->ViewViedeo_Quest(q);
}

void Quest_Script::Quest_End_VideoView(int q) {
  // The number comes back from the offer, so its range is checked before it indexes the levels.
  if (q < 0 || q >= Max_Quest_Inven || !DataBaseScript::instance || !DataManager::HasInstance()) return;
  const int gems = 2 * DataBaseScript::instance->Quest_Get_Gem(q);
  claimed(q, gems);
  fx::Sound(fx::sound::RewardClaimed);
  if (auto* m = EffectManager::instance) m->Popup_Msg_GetGem(gems);
}

std::span<const ff::OpEntry> Quest_Script::ops() const {
  static constexpr ff::OpEntry table[] = {
      ff::op<&Quest_Script::QuestEnd>("QuestEnd"),
      ff::op<&Quest_Script::QuestEnd_Video>("QuestEnd_Video"),
      ff::op<&Quest_Script::Quest_End_VideoView>("Quest_End_VideoView"),
      ff::op<&Quest_Script::Check_Red_Icon>("Check_Red_Icon"),
  };
  return table;
}
