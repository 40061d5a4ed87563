/*
 * Sums one-shot voices and a looping track into interleaved stereo and runs the sum through a
 * limiter. playEffect only fills a voice slot with a start frame on the mixer's clock; render
 * later reads the clip's samples, frees voices that ran out and advances the clock by the frames
 * it made. Voices and music refer to clips by index, so clips are appended or replaced in place
 * and keep their position. find and busGain take no lock themselves and rely on their callers
 * holding it.
 */
#include "platform/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/random.hpp"
#include "platform/synth.hpp"

namespace ff {

// ---- PeakLimiter ----

PeakLimiter::PeakLimiter(int rate, float ceilingDb, float lookaheadMs, float releaseMs)
    : ceiling_(synth::dbToGain(ceilingDb)),
      lookahead_(std::clamp<std::size_t>(static_cast<std::size_t>(static_cast<float>(rate) * lookaheadMs / 1000), 1,
                                         kRing - kCentre - 2)),
      release_(1 - std::exp(-1000.0f / (std::max(1.0f, releaseMs) * static_cast<float>(rate)))) {
  // Starts as if the gain had been 1 all along; boxSum_ must equal the sum of the first lookahead_
  // + 1 entries.
  box_.fill(1.0f);
  boxSum_ = static_cast<double>(lookahead_ + 1);
}

void PeakLimiter::process(std::span<float> stereo) {
  constexpr std::size_t kTaps = synth::Oversampler::kTaps;
  const std::size_t window = lookahead_ + 1;
  float hist[kTaps];
  float mid[synth::Oversampler::kPhases - 1];
  for (std::size_t f = 0; f + 1 < stereo.size(); f += 2) {
    // at_ counts frames across calls, so a stream may be cut into blocks of differing length
    // without a seam.
    const std::size_t i = at_++;
    ring_[(i % kRing) * 2] = stereo[f];
    ring_[(i % kRing) * 2 + 1] = stereo[f + 1];
    // The peak around sample c = i - 8, from the samples c-7 .. c+8.
    float p = 0;
    if (i >= kCentre) {
      const std::size_t c = i - kCentre;
      for (std::size_t ch = 0; ch < 2; ++ch) {
        // kRing is added before the 7 is taken off, so the unsigned index cannot wrap while c is
        // below 7; the slots read then are still zero.
        for (std::size_t j = 0; j < kTaps; ++j) hist[j] = ring_[((c + kRing - 7 + j) % kRing) * 2 + ch];
        p = std::max(p, std::fabs(hist[7]));
        synth::Oversampler::between(hist, mid);
        for (float v : mid) p = std::max(p, std::fabs(v));
      }
    }
    // A peak at twice the ceiling wants a gain of 0.5.
    const float want = p > ceiling_ ? ceiling_ / p : 1.0f;
    // Running minimum over the last `window` wanted gains.
    while (minTail_ != minHead_ && minValue_[(minTail_ - 1) % kRing] >= want) --minTail_;
    // Queued gains rise from head to tail, so the head is the minimum. The entries popped above
    // were older and no smaller, so they could not become the minimum again.
    minValue_[minTail_ % kRing] = want;
    minIndex_[minTail_ % kRing] = i;
    ++minTail_;
    while (minIndex_[minHead_ % kRing] + window <= i) ++minHead_;
    // The entry just pushed carries index i and cannot have expired, so the queue is never empty
    // here.
    const float hold = minValue_[minHead_ % kRing];
    // Release: back towards 1 slowly, never above what the window wants.
    held_ = std::min(hold, held_ + (1 - held_) * release_);
    // Box average over the window: reaches the held gain exactly at the peak it holds for.
    boxSum_ += held_ - box_[i % window];
    // This slot held the gain from `window` frames ago, which has just been taken out of boxSum_;
    // storing the new one first would spoil the sum.
    box_[i % window] = held_;
    const float gain = std::min(1.0f, static_cast<float>(boxSum_ / static_cast<double>(window)));
    deepest_ = std::min(deepest_, gain);
    // Out goes the sample that the window's first gain was wanted for.
    const std::size_t lag = kCentre + lookahead_;
    // At 44100 Hz with a 1.5 ms look-ahead the lag is 8 + 66 = 74 frames: the first 74 come out
    // silent, and the newest 74 stay in the ring until more input follows.
    if (i >= lag) {
      const std::size_t o = ((i - lag) % kRing) * 2;
      stereo[f] = ring_[o] * gain;
      stereo[f + 1] = ring_[o + 1] * gain;
    } else {
      stereo[f] = stereo[f + 1] = 0;
    }
  }
}

// ---- Mixer ----

namespace {
constexpr float kCopyWindowSeconds = 0.050f;
}

Mixer::Mixer(int rate) : rate_(rate > 0 ? rate : 44100), limiter_(rate_, kCeilingDb) {}

int Mixer::find(std::string_view name) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Mixer::addClip(std::string_view name, std::vector<float> mono) {
  std::lock_guard lock(mutex_);
  const int at = find(name);
  if (at < 0) {
    clips_.push_back({std::string(name), std::move(mono)});
    return;
  }
  // Voices on the replaced clip are cut off, as their positions belong to the old samples.
  for (Voice& v : voices_)
    if (v.clip == at) v.clip = -1;
  // render reads at musicPos_ before it checks for the end, so an old position could lie outside a
  // shorter clip.
  if (music_ == at) musicPos_ = 0;
  clips_[static_cast<std::size_t>(at)].samples = std::move(mono);
}

bool Mixer::hasClip(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return find(name) >= 0;
}

bool Mixer::playEffect(std::string_view name, float volume, Random* random) {
  std::lock_guard lock(mutex_);
  const int clip = find(name);
  if (clip < 0 || clips_[static_cast<std::size_t>(clip)].samples.empty()) return false;
  // 2205 frames at 44100 Hz. A copy still waiting for its start lies after clock_ and is counted
  // below as well.
  const auto window = static_cast<std::int64_t>(kCopyWindowSeconds * static_cast<float>(rate_));
  int recent = 0;
  std::int64_t latest = clock_;
  for (const Voice& v : voices_)
    if (v.clip == clip && v.start > clock_ - window) {
      ++recent;
      latest = std::max(latest, v.start);
    }
  if (recent >= 2) return false;
  float gain = std::clamp(volume, 0.0f, 1.0f);
  std::int64_t start = clock_;
  if (recent == 1) {
    // 4 to 12 ms after the first, 1 to 3 dB softer.
    const float delayMs = random ? random->range(4.0f, 12.0f) : 8.0f;
    const float softer = random ? random->range(1.0f, 3.0f) : 2.0f;
    // Counted from the first copy's start, not from the clock: 8 ms at 44100 Hz is 352 frames.
    start = latest + static_cast<std::int64_t>(delayMs * static_cast<float>(rate_) / 1000);
    gain *= synth::dbToGain(-softer);
  }
  // A free voice, else the one that has played longest.
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (v.clip < 0) {
      slot = &v;
      break;
    }
  if (!slot)
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.start < b.start; });
  *slot = {clip, start, 0, gain};
  return true;
}

void Mixer::playMusic(std::string_view name) {
  std::lock_guard lock(mutex_);
  // An unknown name leaves -1 here, which render takes as no music.
  music_ = find(name);
  musicPos_ = 0;
}

void Mixer::stopMusic() {
  std::lock_guard lock(mutex_);
  music_ = -1;
  musicPos_ = 0;
}

void Mixer::setMusicMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

void Mixer::setMusicVolume(float v) {
  std::lock_guard lock(mutex_);
  musicVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void Mixer::setEffectVolume(float v) {
  std::lock_guard lock(mutex_);
  effectVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void Mixer::setStaging(float musicDb, float effectDb) {
  std::lock_guard lock(mutex_);
  musicStaging_ = synth::dbToGain(musicDb);
  effectStaging_ = synth::dbToGain(effectDb);
}

std::size_t Mixer::voicesPlaying() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip >= 0; }));
}

float Mixer::limiterDeepest() const {
  std::lock_guard lock(mutex_);
  return limiter_.deepest();
}

// A volume slider moved or music muted: the gain glides there over 10 ms, one step per frame.
float Mixer::busGain(float& now, float target, std::size_t) {
  // Sized for a swing from 0 to 1: 1/441 per frame at 44100 Hz, so going from 1 to 0.5 takes about
  // 5 ms.
  const float step = 1.0f / (0.010f * static_cast<float>(rate_));
  if (now < target)
    now = std::min(target, now + step);
  else if (now > target)
    now = std::max(target, now - step);
  return now;
}

void Mixer::render(std::span<float> stereo) {
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  const std::size_t frames = stereo.size() / 2;
  std::lock_guard lock(mutex_);
  // Effects.
  for (Voice& v : voices_) {
    if (v.clip < 0) continue;
    const std::vector<float>& s = clips_[static_cast<std::size_t>(v.clip)].samples;
    std::size_t f = 0;
    // A voice due in 100 frames begins at offset 100 of this block; one due after the block's end
    // is left untouched for a later call.
    if (v.start > clock_) {
      const auto wait = static_cast<std::size_t>(v.start - clock_);
      if (wait >= frames) continue;
      f = wait;
    }
    for (; f < frames && v.pos < s.size(); ++f, ++v.pos) {
      const float x = s[v.pos] * v.gain;
      stereo[2 * f] += x;
      stereo[2 * f + 1] += x;
    }
    if (v.pos >= s.size()) v.clip = -1;
  }
  // The effects' bus gain, then the music under it.
  const float effectTarget = effectVolume_ * effectStaging_;
  const float musicTarget = muted_ || music_ < 0 ? 0.0f : musicVolume_ * musicStaging_;
  const std::vector<float>* music = music_ >= 0 ? &clips_[static_cast<std::size_t>(music_)].samples : nullptr;
  if (music && music->empty()) music = nullptr;
  for (std::size_t f = 0; f < frames; ++f) {
    const float eg = busGain(effectNow_, effectTarget, frames);
    // Glides even without a track: the target is then 0, so music started after a silence fades
    // in.
    const float mg = busGain(musicNow_, musicTarget, frames);
    float m = 0;
    if (music) {
      m = (*music)[musicPos_] * mg;
      if (++musicPos_ >= music->size()) musicPos_ = 0;
    }
    // The buffer holds only effects up to here, so their gain must be applied before the music is
    // added.
    stereo[2 * f] = stereo[2 * f] * eg + m;
    stereo[2 * f + 1] = stereo[2 * f + 1] * eg + m;
  }
  // Moved on only after the voices are mixed, since their starts are measured against the block's
  // first frame.
  clock_ += static_cast<std::int64_t>(frames);
  limiter_.process(stereo);
}

}  // namespace ff
