/*
 * Turns five page scenes into shortcuts into the battle. Each registered scene stores its own name
 * in the engine's shared LobbyJump context and loads "GamePlay". There the component added by
 * addLobbyJumpPage takes the name out as it starts and opens the matching tab.
 * Game_Script_UI::instance must be set by then, or the jump is dropped.
 */
#include "scenes/lobby_jumps.hpp"

#include "battle/battle_states.hpp"
#include "flow/scene_change.hpp"
#include "scenes/scene_parts.hpp"
#include "screens/game_script_ui.hpp"

namespace scenes {

namespace {

// Notes the jump and goes on into the battle as the scene starts.
class JumpIntoBattle : public ff::Component {
 public:
  std::string from;
  void start() override {
    engine().context<LobbyJump>().from = from;
    LoadSceneNamed(engine(), "GamePlay");
  }
};

class OpenJumpPage : public ff::Component {
 public:
  void start() override {
    // The exchange empties the note, so a later start without a new jump opens nothing; it is
    // spent even when the UI is missing.
    std::string from = std::exchange(engine().context<LobbyJump>().from, {});
    Game_Script_UI* m = Game_Script_UI::instance;
    if (from.empty() || !m) return;
    auto& prefs = engine().prefs();
    // Guards the stored page number: with 4 panels, -1 and 4 are refused, as is a null entry, and
    // the tab stays as Select_Bot left it.
    auto has = [](const std::vector<ff::Object*>& panels, int i) {
      return i >= 0 && static_cast<std::size_t>(i) < panels.size() && panels[static_cast<std::size_t>(i)];
    };
    if (from == "4_Shop") {
      m->Select_Bot(bottom_tab::Shop);
      const int page = prefs.getInt("SHOP");
      if (has(m->UI_INVEN_SHOP, page)) m->Select_Top_Shop(page);
    } else if (from == "11_Upgrade") {
      m->Select_Bot(bottom_tab::Power);
      const int page = prefs.getInt("UPGRADE");
      if (has(m->UI_INVEN_POWER, page)) m->Select_Top_POWER(page);
    } else if (from == "12_Armor") {
      m->Select_Bot(bottom_tab::Armor);
    } else if (from == "5_Weapon") {
      m->Select_Bot(bottom_tab::Hero);
      m->Select_Top_Hero(1);  // the equipment sub-tab
    } else if (from == "6_Character") {
      m->tocharinfor(0);
    }
  }
};

// With the name as template argument each instance is a plain function that registerScene can
// point to; the name must be a static array, not a string literal.
template <const char* Name>
void setupJump(ff::Engine& e) {
  addStartUpManagers(e, Name);
  addPlainUiRoot(e, ff::Color::rgb(0x15121c));
  e.create("JumpIntoBattle").add<JumpIntoBattle>().from = Name;
}

constexpr char kShop[] = "4_Shop";
constexpr char kWeapon[] = "5_Weapon";
constexpr char kCharacter[] = "6_Character";
constexpr char kUpgrade[] = "11_Upgrade";
constexpr char kArmor[] = "12_Armor";

}  // namespace

void registerLobbyJumps(ff::Engine& e) {
  e.registerScene(kShop, &setupJump<kShop>);
  e.registerScene(kWeapon, &setupJump<kWeapon>);
  e.registerScene(kCharacter, &setupJump<kCharacter>);
  e.registerScene(kUpgrade, &setupJump<kUpgrade>);
  e.registerScene(kArmor, &setupJump<kArmor>);
}

void addLobbyJumpPage(ff::Engine& e) { e.create("OpenJumpPage").add<OpenJumpPage>(); }

}  // namespace scenes
