#pragma once
// The game's own mix, in floats: one-shot effects on a few voices, one looping music track, each
// on a gain of its own (the player's volume and a fixed staging level), and a look-ahead peak
// limiter on the sum, so that nothing the game plays reaches past its ceiling between samples or
// on them. The SDL backend renders it from SDL_mixer's post-mix hook; tests render it directly.
//
// Copies of one effect started close together would begin on the same sample and add in phase:
// at most two copies of a clip start within 50 ms; the second is held back a few milliseconds and
// played a little softer (drawn from the random source handed in), later ones are dropped.
//
// Clips are registered and played from the game's thread and rendered on the audio thread; every
// call takes the mixer's lock, and rendering allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

class Random;

// A look-ahead peak limiter on interleaved stereo: the gain falls before a peak arrives (linearly,
// over the look-ahead) and recovers after it (exponentially, over the release), with the peak found
// four times between samples, so the output's true peak stays at the ceiling.
class PeakLimiter {
 public:
  PeakLimiter(int rate, float ceilingDb, float lookaheadMs = 1.5f, float releaseMs = 80);
  void process(std::span<float> stereo);
  // The samples the output lags the input by.
  std::size_t latency() const { return kCentre + lookahead_; }
  // The smallest gain used so far (1: never limited).
  float deepest() const { return deepest_; }

 private:
  static constexpr std::size_t kRing = 256;  // input history: the FIR's taps and the look-ahead
  static constexpr std::size_t kCentre = 8;  // the FIR sees 8 samples past the one it measures
  float ceiling_;
  std::size_t lookahead_;
  float release_;
  std::array<float, kRing * 2> ring_{};
  std::size_t at_ = 0;
  // Running minimum of the wanted gains over the look-ahead (a monotonic queue) and the box
  // average that smooths it.
  std::array<float, kRing> minValue_{};
  std::array<std::size_t, kRing> minIndex_{};
  std::size_t minHead_ = 0, minTail_ = 0;
  std::array<float, kRing> box_{};
  double boxSum_ = 0;
  float held_ = 1;
  float deepest_ = 1;
};

class Mixer {
 public:
  static constexpr std::size_t kVoices = 24;
  // Where the limiter holds the mix: 1 dB under full scale, measured between the samples, with a
  // little room for the meter's own interpolation and the rounding to 16 bits.
  static constexpr float kCeilingDb = -1.4f;

  explicit Mixer(int rate);

  int rate() const { return rate_; }
  // Registers (or replaces) a mono clip at the mixer's rate.
  void addClip(std::string_view name, std::vector<float> mono);
  bool hasClip(std::string_view name) const;

  // Starts an effect at `volume` (0..1); false when the clip is unknown or the copy rule drops it.
  // `random` gives the second copy's offset and gain; without one they are fixed.
  bool playEffect(std::string_view name, float volume, Random* random);
  // Plays the clip as the looping music from its start ("" or an unknown clip: silence).
  void playMusic(std::string_view name);
  void stopMusic();
  void setMusicMuted(bool muted);
  // The player's volumes, 0..1; a change glides over a few milliseconds, without a click.
  void setMusicVolume(float v);
  void setEffectVolume(float v);
  // Fixed staging gains (dB) of the two buses.
  void setStaging(float musicDb, float effectDb);

  // Fills interleaved stereo frames with the mix.
  void render(std::span<float> stereo);
  // Voices sounding (or waiting for their start), for tests.
  std::size_t voicesPlaying() const;
  float limiterDeepest() const;

 private:
  struct Clip {
    std::string name;
    std::vector<float> samples;
  };
  struct Voice {
    int clip = -1;           // -1: free
    std::int64_t start = 0;  // mixer frame it starts at
    std::size_t pos = 0;
    float gain = 0;
  };
  int find(std::string_view name) const;
  float busGain(float& now, float target, std::size_t frames);

  mutable std::mutex mutex_;
  int rate_;
  std::vector<Clip> clips_;
  std::array<Voice, kVoices> voices_{};
  std::int64_t clock_ = 0;  // frames rendered so far
  int music_ = -1;
  std::size_t musicPos_ = 0;
  bool muted_ = false;
  float musicVolume_ = 1, effectVolume_ = 1;
  float musicStaging_ = 1, effectStaging_ = 1;
  float musicNow_ = 1, effectNow_ = 1;  // the gains the last frame used, gliding to their targets
  PeakLimiter limiter_;
};

}  // namespace ff
