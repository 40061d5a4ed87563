#pragma once
// The reward history: the last ten reward lines, newest first, kept in the preference store under
// "RM_01" … "RM_10" (`RewardManager`), and the screen that lists them (`RewardScene`).
#include <array>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class RewardManager : public ff::Component {
 public:
  static constexpr int kLines = 10;
  FF_PER_ENGINE(RewardManager*, instance) = nullptr;
  bool ShowText = false;  // a developer overlay of the history, from the top left (scene setup)
  std::array<std::string, kLines> DebugText;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Prepends "(" + the local date and time + ") " + text; the oldest line drops out.
  void GetData(const std::string& Datastring);
  void SaveDataIn_PP();
  void LoadDataIn_PP();
  // The key of line i (0 is the newest): "RM_01" … "RM_10".
  static std::string Key(int i);
  // Hides the developer overlay for good.
  void HideOverlay();

 private:
  ff::Object* overlay_ = nullptr;
};

// The history screen: each of the ten labels shows its line; the back button and the device's
// back key go to BackScene.
class RewardScene : public ff::Component {
 public:
  std::string BackScene = "GamePlay";
  std::array<std::string, RewardManager::kLines> REWARDSTRING;
  std::array<ff::Label*, RewardManager::kLines> Label_Reard{};
  std::array<ff::Object*, RewardManager::kLines> OB_LINE{};  // each line's row, hidden while no line is kept
  ff::Object* OB_EMPTY = nullptr;                            // shown instead while the history holds no line

  void start() override;
  void update(float dt) override;
  void SetUI();
  // Turns the developer overlay off.
  void Toback();
  // The back button: click sound, then BackScene.
  void toback_scene();

  std::span<const ff::OpEntry> ops() const override;
};
