/*
 * Stands in for the platform's game services in tests: construction hands the object to
 * ff::setGameServices, and what is then reported through it lands in two lists, in call order.
 */
#pragma once
// A game-services client that keeps every report, installed for a scope.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/game_services.hpp"

namespace fftest {

class RecordingServices final : public ff::GameServices {
 public:
  std::vector<std::pair<int, std::int64_t>> scores;  // (leaderboard, score)
  std::vector<int> achievements;

  RecordingServices() { ff::setGameServices(this); }
  // Passes null, not the client that was there before, so an inner scope that ends does not bring
  // an outer one back.
  ~RecordingServices() override { ff::setGameServices(nullptr); }
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;

  // A signed-in player, so a caller that asks first goes on to report.
  bool IsLogined() const override { return true; }
  std::string Get_User_Name() const override { return "Tester"; }
  void Check_Data_Opened() override {}
  bool Check_Bool_Opend() const override { return false; }
  void Save_Cloud(std::span<const std::uint8_t>) override {}
  void Load_Cloud() override {}
  void RankEnd(int leaderboard, std::int64_t score) override { scores.emplace_back(leaderboard, score); }
  void AchieveEnd(int achievement) override { achievements.push_back(achievement); }
};

}  // namespace fftest
