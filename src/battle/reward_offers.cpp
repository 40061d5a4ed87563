#include "battle/reward_offers.hpp"

void FullAD_Ingame::Show_Video_Ads_Admob(int, int) {}
void FullAD_Ingame::Video_End_Admob(int) {}
void FullAD_Ingame::SetGrant(int, Grant) {}
void FullAD_Ingame::awake() { instance = this; }
void FullAD_Ingame::onDestroy() {
  if (instance == this) instance = nullptr;
}

void OrbitAds_Corvalune::view_soulstone() {}
void OrbitAds_Corvalune::ViewViedeo() {}
void OrbitAds_Corvalune::ViewViedeo_gem() {}
void OrbitAds_Corvalune::ViewViedeo_Buff(int) {}
void OrbitAds_Corvalune::ViewViedeo_Potion() {}
void OrbitAds_Corvalune::ViewViedeo_Dstone() {}
void OrbitAds_Corvalune::ViewViedeo_Key() {}
void OrbitAds_Corvalune::ViewViedeo_2x_boss() {}
void OrbitAds_Corvalune::ViewViedeo_Quest(int) {}
void OrbitAds_Corvalune::view_soulstone_end() {}
void OrbitAds_Corvalune::ViewViedeo_end() {}
void OrbitAds_Corvalune::ViewViedeo_gem_end() {}
void OrbitAds_Corvalune::ViewViedeo_Buff_end(int) {}
void OrbitAds_Corvalune::ViewViedeo_Potion_end() {}
void OrbitAds_Corvalune::ViewViedeo_Dstone_end() {}
void OrbitAds_Corvalune::ViewViedeo_Key_end() {}
void OrbitAds_Corvalune::ViewViedeo_2x_boss_end() {}
void OrbitAds_Corvalune::ViewViedeo_Quest_end(int) {}
void OrbitAds_Corvalune::awake() { instance = this; }
void OrbitAds_Corvalune::onDestroy() {
  if (instance == this) instance = nullptr;
}
