/*
 * Plays the menu music according to stored flags: a scene's switch writes "bgm" and then has the
 * live player, if there is one, apply it.
 */
#include "flow/music.hpp"

void BGM_MANAGER::start() {
  engine().prefs().setInt("bgm", 0);
  SetBgm();
}

void BGM_MANAGER::SetBgm() {
  auto& prefs = engine().prefs();
  auto& audio = engine().audio();
  const int bgm = prefs.getInt("bgm");
  if (bgm == 1) {
    // Comparing with the current clip first keeps a repeated call from starting the music over.
    if (audio.currentMusic() != thisaudio) audio.playMusic(thisaudio);
    audio.setMusicMuted(true);
  } else if (bgm == 0) {
    if (prefs.getInt("bgmoff") == 0) {
      audio.setMusicMuted(false);
      if (audio.currentMusic() != thisaudio) audio.playMusic(thisaudio);
    } else {
      audio.setMusicMuted(true);
    }
  }
}

void BGM_SET::start() {
  if (STATE_BGM_ == 0)
    engine().prefs().setInt("bgm", 1);
  else if (STATE_BGM_ == 1)
    engine().prefs().setInt("bgm", 0);
  else
    return;
  if (BGM_MANAGER::instance) BGM_MANAGER::instance->SetBgm();
}
