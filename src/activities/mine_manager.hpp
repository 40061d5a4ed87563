#pragma once
// The mine's gem generator: one gem every interval up to a cap, kept alive across scenes so the
// mine runs on while the player is elsewhere in the game. The count waiting survives restarts in
// the setting "MineGem".
#include "platform/singleton.hpp"

inline constexpr const char* kMineGemKey = "MineGem";
inline constexpr const char* kFirstMineGetKey = "FirstMineGet";

class MineManager : public ff::Singleton<MineManager> {
 public:
  static MineManager* instance() { return HasInstance() ? &Instance() : nullptr; }

  bool TestMode = false;
  bool Mine_Active = false;
  float GetInterval = 60;
  int GetGem = 0;
  float StreamInterval = 0;
  int MaxGetGem = 10;

  // The generator's start: after the record has loaded in the scene that first holds it.
  void awake() override { object().keepAlive(); }
  void start() override;
  void update(float dt) override { Mine_Mining(dt); }

  // Reloads the waiting count (a non-zero one means running) and both levels.
  void SetMine();
  void Mine_Mining(float dt);
  void TouchMine() { StreamInterval += 0.3f; }

  // The seconds per gem at a speed level and the cap at a cap level.
  static float IntervalAt(int speedLevel) { return 60.0f - 2.0f * static_cast<float>(speedLevel); }
  static int CapAt(int capLevel) { return capLevel + 10; }
};

// The record's speed level (UpgradeLv[0]) and cap level (UpgradeLv[1]); 0 when absent.
int MineSpeedLevel();
int MineCapLevel();
