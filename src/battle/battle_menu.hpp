#pragma once
// What the battle asks of the in-game menu drawn over it. The menu is a screen above the battle;
// it puts itself here as it comes alive and takes itself away as it goes. With no menu in the
// scene (the sim, bare test scenes) no overlay is open and every refresh is skipped.
class Battle_Menu {
 public:
  virtual ~Battle_Menu() = default;
  // The open overlay (menu_overlay::None when the battle view is free).
  virtual int OverlayState() const = 0;
  // Closes any overlay (the hero panel, the pause menu, the quests).
  virtual void CloseOverlay() = 0;
  // Hides the whole menu while a wiped party watches its defeat.
  virtual void HideMenu() = 0;
  // The tab locks, after a cleared wave.
  virtual void RefreshLocks() = 0;
  // The soul-stone offers, after a revive.
  virtual void RefreshRecoveryOffer() = 0;
  // The hero rows, after a level purchase.
  virtual void RefreshHeroRows() = 0;
  // Soul stones picked up on the field: added up to the cap and saved, with the gain sound and
  // the offers redrawn.
  virtual void GainSoulStones(int n) = 0;
  // Whether the menu has drawn itself once (its refreshes read what it set up then).
  virtual bool MenuStarted() const = 0;
  // Shows a bottom page (bottom_tab), as its tab would.
  virtual void SelectBottomPage(int tab) = 0;

  // The running engine's menu, or null.
  static Battle_Menu* Current();
  static void Set(Battle_Menu* menu);
};
