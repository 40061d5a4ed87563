#pragma once
// Audio that plays nothing but remembers what it was asked, for headless runs and tests.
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

  static constexpr std::size_t kKeep = 4096;
  std::vector<std::string> played;  // the newest effects, in the order they were asked for

 private:
  std::map<std::string, bool> clips_;
  std::string music_;
  bool muted_ = false;
};

}  // namespace ff
