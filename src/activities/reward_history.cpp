/*
 * Keeps the reward lines in memory and in the preference store, and lists them on a screen.
 * RewardManager loads them as it wakes; GetData puts a new line in front and writes the whole list
 * back. RewardScene copies the manager's lines, or reads the same keys itself when there is no
 * manager, and fills its rows from that copy. The developer overlay instead reads the manager's
 * lines every frame until HideOverlay switches it off.
 */
#include "activities/reward_history.hpp"

#include <ctime>
#include <vector>

#include "flow/effect_sound.hpp"
#include "platform/log.hpp"

void RewardManager::awake() {
  instance = this;
  // Loaded before a line is added: GetData saves the whole list and would otherwise overwrite the
  // stored lines with blanks.
  LoadDataIn_PP();
}

void RewardManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

std::string RewardManager::Key(int i) {
  const int n = i + 1;
  // Padded to two digits: i = 0 gives RM_01, i = 9 gives RM_10. Stored lines are found by these
  // names, so another format would lose them.
  return ff::cat("RM_", n < 10 ? "0" : "", n);
}

void RewardManager::GetData(const std::string& Datastring) {
  for (int i = kLines - 1; i > 0; --i)
    DebugText[static_cast<std::size_t>(i)] = DebugText[static_cast<std::size_t>(i - 1)];
  // The wall clock, for the player reading the history; the platform's own local format.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%x %X", &local);
  DebugText[0] = ff::cat("(", std::string_view(stamp), ") ", Datastring);
  SaveDataIn_PP();
}

void RewardManager::SaveDataIn_PP() {
  // Each line has moved by one slot, so all ten keys are written, handed over as one batch.
  std::vector<ff::PrefStore::Write> writes;
  for (int i = 0; i < kLines; ++i)
    writes.push_back(ff::PrefStore::Write::text(Key(i), DebugText[static_cast<std::size_t>(i)]));
  try {
    engine().prefs().apply(writes);
  } catch (const std::exception& e) {
    // Only logged: the list in memory stays, and the next GetData tries to store it again.
    ff::log::error("The reward history could not be stored: ", e.what());
  }
}

void RewardManager::LoadDataIn_PP() {
  for (int i = 0; i < kLines; ++i) DebugText[static_cast<std::size_t>(i)] = engine().prefs().getString(Key(i));
}

namespace {
// The developer overlay: the lines as plain text, one per 20 units from the top left.
class RewardOverlay : public ff::Component {
 public:
  std::array<ff::Label*, RewardManager::kLines> lines{};
  void update(float) override {
    if (!RewardManager::instance) return;
    // The pointers need no null check because start fills all ten in the same call that adds this
    // component.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->setText(RewardManager::instance->DebugText[i]);
  }
};
}  // namespace

void RewardManager::start() {
  if (!ShowText || overlay_) return;
  overlay_ = &engine().createUI("RewardOverlay", &object());
  overlay_->layer = ff::Layer::UI;
  auto& o = overlay_->add<RewardOverlay>();
  for (int i = 0; i < kLines; ++i) {
    auto& line = engine().createUI("Line_" + std::to_string(i), overlay_);
    line.position = {50, 100 + 20.0f * static_cast<float>(i)};
    auto& l = line.add<ff::Label>("", 16, ff::Align::Left);
    l.box(660);
    l.depth = 20000;
    o.lines[static_cast<std::size_t>(i)] = &l;
  }
}

void RewardManager::HideOverlay() {
  // Cleared as well, so a later start builds no overlay.
  ShowText = false;
  if (overlay_) overlay_->setActive(false);
}

void RewardScene::start() { SetUI(); }

void RewardScene::update(float) {
  if (engine().input().backPressed) toback_scene();
}

void RewardScene::SetUI() {
  // This is a copy, so a line added while the screen is open shows only after SetUI runs again.
  if (RewardManager::instance)
    REWARDSTRING = RewardManager::instance->DebugText;
  else
    for (int i = 0; i < RewardManager::kLines; ++i)
      REWARDSTRING[static_cast<std::size_t>(i)] = engine().prefs().getString(RewardManager::Key(i));
  bool any = false;
  for (std::size_t i = 0; i < Label_Reard.size(); ++i) {
    const std::string& line = REWARDSTRING[i];
    // The time a line was written is quieter than what it says.
    const std::size_t stamp = line.rfind('(', 0) == 0 ? line.find(") ") : std::string::npos;
    // For "(T) 5 gems" stamp is 2: "(T)" gets the quieter colour and " 5 gems" keeps the label's
    // own. A line that does not open with a bracketed part is shown whole.
    if (Label_Reard[i])
      Label_Reard[i]->setText(stamp == std::string::npos
                                  ? line
                                  : ff::cat("[b9aeb4]", line.substr(0, stamp + 1), "[-]", line.substr(stamp + 1)));
    any = any || !line.empty();
  }
  if (OB_EMPTY) OB_EMPTY->setActive(!any);
  // Only the rows that hold a line show; with none, the empty note does.
  for (std::size_t i = 0; i < OB_LINE.size(); ++i)
    if (OB_LINE[i]) OB_LINE[i]->setActive(!REWARDSTRING[i].empty());
}

void RewardScene::Toback() {
  if (RewardManager::instance) RewardManager::instance->HideOverlay();
}

void RewardScene::toback_scene() {
  Toback();
  PlayEffectSound(engine(), 0);
  engine().loadScene(BackScene);
}

std::span<const ff::OpEntry> RewardScene::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&RewardScene::toback_scene>("toback_scene"),
                                          ff::op<&RewardScene::Toback>("Toback")};
  return table;
}
