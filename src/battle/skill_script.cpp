/*
 * Ties the shared skill object to the stage battle's controller.
 */
#include "battle/skill_script.hpp"

#include "battle/game_script.hpp"

Fight* Skill_Script::fight() const { return Game_Script::instance; }
