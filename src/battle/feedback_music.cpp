// The battle music InGameBgm: a track per ten waves, a boss track on every tenth wave.
#include "battle/feedback_looks.hpp"
#include "flow/sound_bank.hpp"

using namespace feedback;

void InGameBgm::awake() { Register(instance, this); }
void InGameBgm::onDestroy() { Unregister(instance, this); }

void InGameBgm::start() {
  instance = this;
  Bgm_Clip_Num = 0;
  SetBgm();
}

const std::string& InGameBgm::Track(int t, bool boss) const {
  static const std::string none;
  const auto& list = boss ? GAME_BGM_BOSS : GAME_BGM;
  if (t < 0 || static_cast<std::size_t>(t) >= list.size()) return none;
  return list[static_cast<std::size_t>(t)];
}

void InGameBgm::SetBgm() { SetBgmForWave(FeedbackState::Of(engine()).Wave()); }

void InGameBgm::SetBgmForWave(int w) {
  ff::AudioPlayer& audio = engine().audio();
  if (engine().prefs().getInt("bgmoff") != 0) {
    audio.setMusicMuted(true);
    return;
  }
  const bool boss = w % 10 == 0;
  const int t = ((w - 1) / 10) % 10;
  bool_boss = boss;
  // A normal wave of the same ten keeps its track running, but only while that track is what
  // plays: at the start nothing plays yet, and after a boss wave of the same ten (a retreat)
  // the boss track would otherwise go on over the normal waves.
  const std::string& track = Track(t, boss);
  if (t == Bgm_Clip_Num && !boss && !track.empty() && audio.currentMusic() == track && !audio.musicMuted()) return;
  audio.setMusicMuted(false);
  if (!track.empty()) audio.playMusic(track);
  Bgm_Clip_Num = t;
}

void InGameBgm::OFFBGM() { engine().audio().setMusicMuted(true); }

void InGameBgm::ONBGM() {
  ff::AudioPlayer& audio = engine().audio();
  audio.setMusicMuted(false);
  const std::string& track = Track(Bgm_Clip_Num, bool_boss);
  if (!track.empty()) audio.playMusic(track);
}

std::span<const ff::OpEntry> InGameBgm::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&InGameBgm::SetBgm>("SetBgm"), ff::op<&InGameBgm::OFFBGM>("OFFBGM"),
                                          ff::op<&InGameBgm::ONBGM>("ONBGM")};
  return table;
}

InGameBgm& feedback::BuildMusic(ff::Engine& e, ff::Object& holder) {
  auto& bgm = e.create("InGameBgm", &holder).add<InGameBgm>();
  for (int t = 0; t < 10; ++t) {
    bgm.GAME_BGM.emplace_back(BattleMusicClip(t, false));
    bgm.GAME_BGM_BOSS.emplace_back(BattleMusicClip(t, true));
  }
  bgm.object().add<BGM_GAME>();
  return bgm;
}
