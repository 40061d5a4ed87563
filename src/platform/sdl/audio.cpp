// Sound through SDL_mixer's device: the game's own float mix (platform/mixer.hpp), music and
// effects on gains of their own and a peak limiter on the sum, rendered from the post-mix hook.
// Synthesised clips come in as 16-bit mono and are kept as floats at the device rate; files from
// data/sounds are looked up once by name and folded to mono the same way. A window's game opens
// the device and makes its clips on a thread of its own while it starts (DeferredAudio).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/mixer.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace ff::sdl {

namespace {

// The buses' staging: the music loops are made at about -18 LUFS and the effects at their own
// levels; both play as made.
constexpr float kMusicStagingDb = 0;
constexpr float kEffectStagingDb = 0;
constexpr std::size_t kRenderFrames = 1024;

// 16-bit samples at `from` Hz to floats at `to` Hz (linear interpolation; the same rate copies).
std::vector<float> toRate(const std::int16_t* samples, std::size_t n, int from, int to) {
  std::vector<float> out;
  if (n == 0 || from <= 0 || to <= 0) return out;
  if (from == to) {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(samples[i]) / 32768.0f;
    return out;
  }
  const double step = static_cast<double>(from) / to;
  out.resize(static_cast<std::size_t>(static_cast<double>(n - 1) / step) + 1);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = static_cast<double>(i) * step;
    const auto a = static_cast<std::size_t>(x);
    const std::size_t b = std::min(a + 1, n - 1);
    const double t = x - static_cast<double>(a);
    out[i] = static_cast<float>((samples[a] * (1 - t) + samples[b] * t) / 32768.0);
  }
  return out;
}

class MixerAudio final : public AudioPlayer {
 public:
  MixerAudio(std::filesystem::path soundDir, int rate, int channels)
      : soundDir_(std::move(soundDir)), rate_(rate), channels_(channels), mixer_(rate), scratch_(kRenderFrames * 2) {
    mixer_.setStaging(kMusicStagingDb, kEffectStagingDb);
    Mix_SetPostMix(&MixerAudio::hook, this);
  }

  ~MixerAudio() override {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void addClip(std::string_view name, std::vector<std::int16_t> samples, int rate) override {
    if (samples.empty() || rate <= 0) return;
    mixer_.addClip(name, toRate(samples.data(), samples.size(), rate, rate_));
  }

  bool hasClip(std::string_view name) const override { return const_cast<MixerAudio*>(this)->known(name); }

  void playEffect(std::string_view name, float volume) override {
    if (!known(name)) return;
    // The second copy of a clip in a burst draws its offset and gain from the run's sound stream.
    mixer_.playEffect(name, volume, Engine::exists() ? &Engine::current().soundRandom() : nullptr);
  }

  void playMusic(std::string_view name) override {
    music_ = std::string(name);
    mixer_.playMusic(known(name) ? name : std::string_view{});
  }

  void stopMusic() override {
    music_.clear();
    mixer_.stopMusic();
  }

  void setMusicMuted(bool muted) override {
    muted_ = muted;
    mixer_.setMusicMuted(muted);
  }
  bool musicMuted() const override { return muted_; }
  std::string currentMusic() const override { return music_; }
  void setMusicVolume(float v) override {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    mixer_.setMusicVolume(musicVolume_);
  }
  void setEffectVolume(float v) override {
    effectVolume_ = std::clamp(v, 0.0f, 1.0f);
    mixer_.setEffectVolume(effectVolume_);
  }
  float musicVolume() const override { return musicVolume_; }
  float effectVolume() const override { return effectVolume_; }

 private:
  // SDL_mixer's channels stay silent: the whole mix is ours, written over the device buffer.
  static void hook(void* self, Uint8* stream, int len) { static_cast<MixerAudio*>(self)->fill(stream, len); }

  void fill(Uint8* stream, int len) {
    const std::size_t channels = static_cast<std::size_t>(std::max(1, channels_));
    const std::size_t frames = static_cast<std::size_t>(len) / (sizeof(std::int16_t) * channels);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    for (std::size_t done = 0; done < frames;) {
      const std::size_t n = std::min(kRenderFrames, frames - done);
      std::span<float> mix(scratch_.data(), n * 2);
      mixer_.render(mix);
      for (std::size_t f = 0; f < n; ++f) {
        const float l = mix[2 * f], r = mix[2 * f + 1];
        std::int16_t* frame = out + (done + f) * channels;
        if (channels == 1) {
          frame[0] = pcm((l + r) * 0.5f);
        } else {
          frame[0] = pcm(l);
          frame[1] = pcm(r);
          for (std::size_t c = 2; c < channels; ++c) frame[c] = 0;
        }
      }
      done += n;
    }
  }

  static std::int16_t pcm(float v) {
    const float s = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(s));
  }

  // A registered clip, or a file looked up once by name in the sounds folder.
  bool known(std::string_view name) {
    if (name.empty()) return false;
    if (mixer_.hasClip(name)) return true;
    if (missing_.find(name) != missing_.end()) return false;
    const std::string n(name);
    for (const char* ext : {".wav", ".ogg"}) {
      const auto file = soundDir_ / (n + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      if (Mix_Chunk* c = Mix_LoadWAV(file.string().c_str())) {
        // Loaded in the device's format (16-bit, channels_ wide): folded to mono.
        const std::size_t channels = static_cast<std::size_t>(std::max(1, channels_));
        const std::size_t frames = c->alen / (sizeof(std::int16_t) * channels);
        const auto* s = reinterpret_cast<const std::int16_t*>(c->abuf);
        std::vector<float> mono(frames);
        for (std::size_t f = 0; f < frames; ++f) {
          float sum = 0;
          for (std::size_t ch = 0; ch < channels; ++ch) sum += static_cast<float>(s[f * channels + ch]);
          mono[f] = sum / (32768.0f * static_cast<float>(channels));
        }
        Mix_FreeChunk(c);
        mixer_.addClip(n, std::move(mono));
        return true;
      }
      log::warn("sound ", file.string(), " cannot be read: ", Mix_GetError());
    }
    log::warn("sound \"", n, "\" not found (no clip and no ", (soundDir_ / (n + ".wav")).string(), " or .ogg)");
    missing_.insert(n);
    return false;
  }

  std::filesystem::path soundDir_;
  int rate_;
  int channels_;
  Mixer mixer_;
  std::vector<float> scratch_;  // the audio thread's render buffer
  std::set<std::string, std::less<>> missing_;
  std::string music_;
  bool muted_ = false;
  float musicVolume_ = 1, effectVolume_ = 1;
};

std::atomic<bool> warnedSilent{false};

// The flag is shared by the whole process, so only the first fallback logs its reason.
std::unique_ptr<AudioPlayer> silent(const char* why) {
  if (!warnedSilent.exchange(true)) log::warn("no sound: ", why, "; playing silently");
  return std::make_unique<NullAudio>();
}

// The player the game is given while the device opens and the clips are made on another thread:
// what it is asked meanwhile (the volumes, muting, the music) is kept and handed on when the
// player is ready, effects asked for meanwhile are not heard; then every call goes straight on.
class DeferredAudio final : public AudioPlayer {
 public:
  explicit DeferredAudio(std::function<std::unique_ptr<AudioPlayer>()> open) {
    worker_ = std::thread([this, open = std::move(open)] {
      std::unique_ptr<AudioPlayer> made = open();
      const std::lock_guard<std::mutex> lock(mutex_);
      made->setMusicVolume(musicVolume_);
      made->setEffectVolume(effectVolume_);
      made->setMusicMuted(muted_);
      if (!music_.empty()) made->playMusic(music_);
      for (auto& [name, clip] : clips_) made->addClip(name, std::move(clip.samples), clip.rate);
      clips_.clear();
      real_ = std::move(made);
      SDL_TLSCleanup();  // what SDL kept for this thread, which it did not start
    });
  }
  ~DeferredAudio() override {
    if (worker_.joinable()) worker_.join();
  }
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  void addClip(std::string_view name, std::vector<std::int16_t> samples, int rate) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) return real_->addClip(name, std::move(samples), rate);
    clips_[std::string(name)] = {std::move(samples), rate};
  }
  bool hasClip(std::string_view name) const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return real_ ? real_->hasClip(name) : clips_.count(std::string(name)) != 0;
  }
  void playEffect(std::string_view name, float volume) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) real_->playEffect(name, volume);
  }
  void playMusic(std::string_view name) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) return real_->playMusic(name);
    music_ = std::string(name);
  }
  void stopMusic() override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) return real_->stopMusic();
    music_.clear();
  }
  void setMusicMuted(bool muted) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) return real_->setMusicMuted(muted);
    muted_ = muted;
  }
  bool musicMuted() const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return real_ ? real_->musicMuted() : muted_;
  }
  std::string currentMusic() const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return real_ ? real_->currentMusic() : music_;
  }
  void setMusicVolume(float v) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) return real_->setMusicVolume(v);
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
  }
  void setEffectVolume(float v) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (real_) return real_->setEffectVolume(v);
    effectVolume_ = std::clamp(v, 0.0f, 1.0f);
  }
  float musicVolume() const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return real_ ? real_->musicVolume() : musicVolume_;
  }
  float effectVolume() const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return real_ ? real_->effectVolume() : effectVolume_;
  }

 private:
  struct Clip {
    std::vector<std::int16_t> samples;
    int rate = 0;
  };
  mutable std::mutex mutex_;
  std::unique_ptr<AudioPlayer> real_;  // once ready
  std::map<std::string, Clip> clips_;  // added meanwhile
  std::string music_;
  bool muted_ = false;
  float musicVolume_ = 1, effectVolume_ = 1;
  std::thread worker_;  // last: started once everything above is
};

std::unique_ptr<AudioPlayer> openAudio(const std::filesystem::path& dataDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  // 16-bit on the device whatever it prefers (SDL converts); rate and channels may differ.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    auto a = silent(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return a;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent("the device is not 16-bit");
  }
  return std::make_unique<MixerAudio>(dataDir / "sounds", rate, channels);
}

}  // namespace

std::unique_ptr<AudioPlayer> makeAudio(const std::filesystem::path& dataDir) { return openAudio(dataDir); }

std::unique_ptr<AudioPlayer> makeAudioLater(const std::filesystem::path& dataDir,
                                            std::function<void(AudioPlayer&)> makeClips) {
  return std::make_unique<DeferredAudio>([dataDir, makeClips = std::move(makeClips)]() -> std::unique_ptr<AudioPlayer> {
    std::unique_ptr<AudioPlayer> audio = openAudio(dataDir);
    // Without a device nothing is heard: the clips are not worth making.
    if (makeClips && !dynamic_cast<NullAudio*>(audio.get())) makeClips(*audio);
    return audio;
  });
}

}  // namespace ff::sdl
