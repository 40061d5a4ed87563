#pragma once
// The numbered states the battle and its menu share, with the values the game stores and
// compares. The fields that hold them stay plain ints.

// Game_Script::Game_State.
namespace game_state {
enum : int { Running = 0, PartyWiped = 9, WaveCleared = 10 };
}

// Game_Script::Popup_State: the index of the popup element shown over the battle (0 is the plain
// battle overlay). 1 and 3 are never set; a value above Last leaves the popups as they are.
namespace battle_popup {
enum : int {
  None = 0,
  Pause = 2,
  Language = 4,
  Statistics = 5,
  CloudWait = 6,  // a cloud save or load is running
  ResetConfirm = 7,
  ExitConfirm = 8,
  DataInfo = 9,
  SaveConfirm = 10,
  LoadConfirm = 11,
  Last = LoadConfirm,
};
}

// Game_Script_UI::UI_State_All: the overlay of the in-game menu laid over the battle.
namespace menu_overlay {
enum : int { None = 0, HeroInfo = 1, Pause = 2, Quests = 3, Help = 4, Review = 5 };
}

// Game_Script_UI::UI_State: the bottom tabs that other screens refer to.
namespace bottom_tab {
enum : int { Hero = 0, Power = 1, Dungeon = 2, Artifacts = 3, Shop = 4, Armor = 5, Rebirth = 7 };
}

// The leaderboards the battle reports to, by number.
namespace leaderboard {
enum : int { Waves = 1, Dps = 2, Rebirths = 8 };
}
