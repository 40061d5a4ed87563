#pragma once
// The game's tuning of the rules component: the constants the game ships with where they differ
// from the rules' own defaults (docs/ECONOMY.md gives each value its reason). Every scene that
// makes the rules component applies it there:
//   rules::ApplyTuning(engine.create("DataBaseScript").add<DataBaseScript>());
class DataBaseScript;

namespace rules {

// The honor one special draw costs in the game (the rules' default is 10).
inline constexpr int kSpecialDrawHonor = 2;

void ApplyTuning(DataBaseScript& r);

}  // namespace rules
