#pragma once
// The platform's game services as the game sees them: sign-in and the one cloud saved-game
// slot. The slot is opened by name, then written or read as bytes; outcomes arrive later
// through the client. Until a real client is installed, the game runs offline: never signed
// in, so every cloud operation does nothing.
#include <cstdint>
#include <span>
#include <string>

namespace ff {

class GameServices {
 public:
  virtual ~GameServices() = default;
  // Whether the client is signed in.
  virtual bool IsLogined() const = 0;
  // The signed-in player's name; "Hero" when not signed in.
  virtual std::string Get_User_Name() const = 0;
  // When signed in and no slot has been opened yet, starts opening the cloud slot.
  virtual void Check_Data_Opened() = 0;
  // Whether a slot has been opened and is still open.
  virtual bool Check_Bool_Opend() const = 0;
  // Writes the bytes into the open slot; without one it only opens the slot.
  virtual void Save_Cloud(std::span<const std::uint8_t> bytes) = 0;
  // Reads the open slot; without one it only opens the slot.
  virtual void Load_Cloud() = 0;
  // The game's reports by leaderboard and achievement number; a client passes them on only while
  // signed in.
  virtual void RankEnd(int /*leaderboard*/, std::int64_t /*score*/) {}
  virtual void AchieveEnd(int /*achievement*/) {}
};

class OfflineGameServices final : public GameServices {
 public:
  bool IsLogined() const override { return false; }
  std::string Get_User_Name() const override { return "Hero"; }
  void Check_Data_Opened() override {}
  bool Check_Bool_Opend() const override { return false; }
  void Save_Cloud(std::span<const std::uint8_t>) override {}
  void Load_Cloud() override {}
};

// The installed client, else the offline one.
GameServices& gameServices();
// Installs a client (not owned); nullptr goes back offline.
void setGameServices(GameServices* services);

}  // namespace ff
