#pragma once
// Audio that plays nothing but remembers what it was asked, for headless runs and tests. It draws
// nothing from the game's random source, so a headless run replays the same whatever it plays.
#include <map>
#include <string>
#include <vector>

#include "platform/services.hpp"

namespace ff {

class NullAudio final : public AudioPlayer {
 public:
  void addClip(std::string_view name, std::vector<std::int16_t>, int) override { clips_[std::string(name)] = true; }
  bool hasClip(std::string_view name) const override { return clips_.count(std::string(name)) != 0; }
  void playEffect(std::string_view name, float) override {
    // A long headless run plays effects without end: keep the newest ones only.
    if (played.size() >= kKeep) played.erase(played.begin(), played.begin() + kKeep / 2);
    played.emplace_back(name);
  }
  void playMusic(std::string_view name) override { music_ = std::string(name); }
  void stopMusic() override { music_.clear(); }
  void setMusicMuted(bool muted) override { muted_ = muted; }
  bool musicMuted() const override { return muted_; }
  std::string currentMusic() const override { return music_; }
  void setMusicVolume(float v) override { musicVolume_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  void setEffectVolume(float v) override { effectVolume_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  float musicVolume() const override { return musicVolume_; }
  float effectVolume() const override { return effectVolume_; }

  static constexpr std::size_t kKeep = 4096;
  std::vector<std::string> played;  // the newest effects, in the order they were asked for

 private:
  std::map<std::string, bool> clips_;
  std::string music_;
  bool muted_ = false;
  float musicVolume_ = 1, effectVolume_ = 1;
};

}  // namespace ff
