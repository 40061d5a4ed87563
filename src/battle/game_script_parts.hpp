#pragma once
// What the files of Game_Script share: the record, the rules, the settings, the menu seam and a
// few small steps. Internal to the battle controller.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_menu.hpp"
#include "battle/uief_w_script.hpp"
#include "platform/engine.hpp"
#include "record/data_manager.hpp"
#include "rules/arith.hpp"
#include "rules/data_base_script.hpp"

namespace battle_parts {

// rec() (record/data_manager.hpp), R() (rules/data_base_script.hpp) and show()
// (platform/engine.hpp) are shared with every layer above them.
inline ff::PrefStore& prefs() { return ff::Engine::current().prefs(); }
inline int draw5() { return ff::Engine::current().random().range(0, 5); }
inline Battle_Menu* menu() { return Battle_Menu::Current(); }

inline void setElement(std::vector<std::int32_t>& v, int i, std::int32_t value) {
  if (i < 0) return;
  if (static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 1);
  v[static_cast<std::size_t>(i)] = value;
}

}  // namespace battle_parts
