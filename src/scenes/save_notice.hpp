#pragma once
// Tells the player, once in a run, what start-up did with a saved game it found damaged: the
// damaged copy was kept aside, and the last save that reads was loaded or a new game begun. A
// band over the field in the player's language; a tap, or ten seconds of play, put it away.
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class Save_Notice : public ff::Component {
 public:
  FF_PER_ENGINE(Save_Notice*, instance) = nullptr;
  ff::Object* OB_NOTICE = nullptr;  // the band, hidden while there is nothing to tell
  ff::Label* Label_Notice = nullptr;
  float ShowSeconds = 10;  // of scaled time: a frozen game keeps it up

  void awake() override { instance = this; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // Reads what start-up found (the game-data manager starts before this) and shows it.
  void start() override;
  void update(float dt) override;
  void Close();

 private:
  float left_ = 0;
};

namespace scenes {

// The notice over the battle's field, under the menu's overlays and the battle's popups.
Save_Notice& addSaveNotice(ff::Engine& engine, ff::Object& uiRoot);

}  // namespace scenes
