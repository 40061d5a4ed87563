#pragma once
// The automation switches of the options page: one row each, locked with what opens it until
// the player earned it; a tap turns it on or off (auto-rebirth steps through off, "best" and the
// floors from the rebirth floor up).
class Scroll_Page;

namespace menu {

struct Builder;
void AddAutomationRows(Builder& b, Scroll_Page& page, float rowWidth, int depth);

// The floor after `floor` in the auto-rebirth's steps: by tens below 100, by hundreds below 1000,
// then by thousands; 0 once past `top` (the choice goes back to off).
int NextRebirthFloor(int floor, int top);

}  // namespace menu
