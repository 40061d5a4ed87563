#pragma once
// A live block of its own, standing in for a running battle's: it counts its saves.
#include <array>

#include "record/purse.hpp"

namespace fftest {

class TestPurse final : public Purse {
 public:
  std::array<double, 5> coins{};
  std::array<int, 6> counts{};
  std::array<int, 30> materials{};
  int saves = 0;

  double& Amount(Coin c) override { return coins[static_cast<std::size_t>(c)]; }
  int& Amount(Count c) override { return counts[static_cast<std::size_t>(c)]; }
  int Material(int i) const override { return materials[static_cast<std::size_t>(i)]; }
  void SetMaterial(int i, int amount) override { materials[static_cast<std::size_t>(i)] = amount; }
  void Save() override {
    ++saves;
    AfterSaveList::Current().Run();
  }
};

// Makes a purse the live one for a scope.
struct LivePurse {
  explicit LivePurse(Purse& p) { Purse::SetLive(&p); }
  ~LivePurse() { Purse::SetLive(nullptr); }
  LivePurse(const LivePurse&) = delete;
  LivePurse& operator=(const LivePurse&) = delete;
};

}  // namespace fftest
