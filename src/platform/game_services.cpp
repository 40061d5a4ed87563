#include "platform/game_services.hpp"

namespace ff {

namespace {
GameServices* g_services = nullptr;
}

GameServices& gameServices() {
  static OfflineGameServices offline;
  return g_services ? *g_services : offline;
}

void setGameServices(GameServices* services) { g_services = services; }

}  // namespace ff
