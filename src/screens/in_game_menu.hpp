#pragma once
// The in-game menu of the battle scene, built under the field: the bottom tab bar, the pages
// and their sub-tabs, the hero rows, the shop's gold packs, the round buttons over the field
// (quests, rebirth, help, pause) and the full-screen overlays.
namespace ff {
class Engine;
class Object;
}  // namespace ff

// Builds the whole menu under uiRoot (the scene's UI root, reference pixels). Call after the
// battle controller exists: the skill page's labels are handed to it.
void BuildInGameMenu(ff::Engine& engine, ff::Object& uiRoot);
