#pragma once
// The shop tab's four gold packs bought with gems, and two grants of gems or bones.
//
// Scene setup: one Shop_Script_InGame on its own object in the battle scene; Label_Gold_Buy
// are the packs' amount labels (any may be null). The pack buttons send "GetGold" with 0..3.
#include <array>
#include <cstdint>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Shop_Script_InGame : public ff::Component {
 public:
  FF_PER_ENGINE(Shop_Script_InGame*, instance) = nullptr;
  static constexpr std::array<int, 4> GemPrice{100, 500, 2000, 5000};

  // Gold in each pack as last computed. 64-bit: a strong party's damage times 5000 gems passes
  // the 32-bit range, and a wrapped amount would sell a pack for nothing.
  std::array<std::int64_t, 4> GoldBuy{};
  std::array<ff::Label*, 4> Label_Gold_Buy{};

  void awake() override;
  void start() override;
  void onDestroy() override;

  void SetGoldValue();
  void GetGold(int gold_num);
  void GetGem_Other(int Gemnum);
  void GetBone_Other(int Bonenum);

  std::span<const ff::OpEntry> ops() const override;
};
