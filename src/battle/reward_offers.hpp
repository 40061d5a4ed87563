#pragma once
// The reward offers: a button asks `OrbitAds_Corvalune` for an offer, the dispatcher
// `FullAD_Ingame` notes which one and grants it at once. Nothing is shown or played in an offer's
// place and no network is touched. Grants that belong to screens above the battle (the boss
// clear's doubling, type 8; the doubled quest claim, type 10) are registered by those screens as
// they wake (`FullAD_Ingame::SetGrant`) and do nothing while nobody has.
#include <functional>

#include "platform/engine.hpp"

class FullAD_Ingame : public ff::Component {
 public:
  FF_PER_ENGINE(FullAD_Ingame*, instance) = nullptr;

  // Offer types; 9 is not used.
  enum Type : int {
    SoulStone = 1,
    Gold = 2,
    Gem = 3,
    Buff = 4,  // the key is the buff slot
    Potion = 5,
    RaidTicket = 6,
    Rebirth = 7,
    BossDouble = 8,
    QuestDouble = 10,  // the key is the quest
  };

  // Notes the offer asked for ("ADMOB_REWARD_TYPE", "ADMOB_REWARD_KEY") and grants it at once.
  void Show_Video_Ads_Admob(int type, int key);
  // Grants the offer of `type` with the noted key; a type without a grant does nothing.
  void Video_End_Admob(int type);

  // A grant of a screen above the battle, kept for the running engine; an empty function removes it.
  using Grant = std::function<void(int key)>;
  static void SetGrant(int type, Grant grant);
  // The registered grant of a type, or an empty function.
  static Grant GrantOf(int type);

  void awake() override;
  void onDestroy() override;
};

class OrbitAds_Corvalune : public ff::Component {
 public:
  FF_PER_ENGINE(OrbitAds_Corvalune*, instance) = nullptr;

  // Asks, one per offer type.
  void view_soulstone();             // 1
  void ViewViedeo();                 // 2
  void ViewViedeo_gem();             // 3
  void ViewViedeo_Buff(int slot);    // 4
  void ViewViedeo_Potion();          // 5
  void ViewViedeo_Dstone();          // 6
  void ViewViedeo_Key();             // 7
  void ViewViedeo_2x_boss();         // 8
  void ViewViedeo_Quest(int quest);  // 10

  // Grants, called by the dispatcher.
  void view_soulstone_end();
  void ViewViedeo_end();
  void ViewViedeo_gem_end();
  void ViewViedeo_Buff_end(int slot);
  void ViewViedeo_Potion_end();
  void ViewViedeo_Dstone_end();
  void ViewViedeo_Key_end();
  void ViewViedeo_2x_boss_end();
  void ViewViedeo_Quest_end(int quest);

  void awake() override;
  void onDestroy() override;
  // The asks, for the buttons.
  std::span<const ff::OpEntry> ops() const override;
};
