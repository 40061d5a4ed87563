/*
 * Keeps one menu pointer per engine context, null until Set stores one; the menu is not owned.
 */
#include "battle/battle_menu.hpp"

#include "platform/engine.hpp"

namespace {
struct MenuSlot {
  Battle_Menu* menu = nullptr;
};
}  // namespace

Battle_Menu* Battle_Menu::Current() { return ff::Engine::current().context<MenuSlot>().menu; }
void Battle_Menu::Set(Battle_Menu* menu) { ff::Engine::current().context<MenuSlot>().menu = menu; }
