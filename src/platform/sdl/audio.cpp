// Sound through SDL_mixer: synthesised clips converted once to the device format, files from
// data/sounds looked up once by name, effects on free channels and music looping on its own.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "platform/headless/null_audio.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace ff::sdl {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;
constexpr int kEffectGroup = 1;

// Plays through an audio device that makeAudio has already opened and that the destructor closes.
// Effects, music and hasClip all find their sound through chunk(), which serves registered clips
// first and loads files on demand.
class MixerAudio final : public AudioPlayer {
 public:
  MixerAudio(std::filesystem::path soundDir, int rate, Uint16 format, int channels)
      : soundDir_(std::move(soundDir)), rate_(rate), format_(format), channels_(channels) {
    Mix_AllocateChannels(kChannels);
    // Reserving channel 0 keeps it out of automatic channel choice; the effect group covers
    // channels 1 to 15, so effects cannot cut off the music.
    Mix_ReserveChannels(1);  // channel 0 plays only music
    Mix_GroupChannels(1, kChannels - 1, kEffectGroup);
  }

  // The order matters: playback stops first, chunks are freed while the mixer is open and their
  // sample buffers still exist, and the device closes before the audio subsystem quits. Clip has
  // no destructor, so its chunk must be freed by hand.
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
      if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void addClip(std::string_view name, std::vector<std::int16_t> samples, int rate) override {
    if (samples.empty() || rate <= 0) return;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
      log::warn("sound \"", name, "\" cannot be converted: ", SDL_GetError());
      return;
    }
    Clip clip;
    const int bytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    // SDL converts in place, so the buffer is made len_mult times the input size up front. 1000
    // mono samples take 2000 bytes, and 16-bit stereo at the same rate needs 4000.
    clip.data.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(clip.data.data(), samples.data(), static_cast<std::size_t>(bytes));
    cvt.buf = clip.data.data();
    cvt.len = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      log::warn("sound \"", name, "\" cannot be converted: ", SDL_GetError());
      return;
    }
    // The size has to be final before the quick load, because the chunk keeps a pointer into this
    // buffer. Moving the Clip afterwards keeps the buffer's address; copying it would not.
    clip.data.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : bytes));
    clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
    if (!clip.chunk) return;
    replace(std::string(name), std::move(clip));
  }

  // The lookup may load a file or record a miss, which changes the caches; hence the cast.
  bool hasClip(std::string_view name) const override { return const_cast<MixerAudio*>(this)->chunk(name) != nullptr; }

  void playEffect(std::string_view name, float volume) override {
    Mix_Chunk* c = chunk(name);
    if (!c) return;
    // Takes a free effect channel, or else the one that has been playing longest.
    int ch = Mix_GroupAvailable(kEffectGroup);
    if (ch < 0) ch = Mix_GroupOldest(kEffectGroup);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, toVolume(volume));
    Mix_PlayChannel(ch, c, 0);
  }

  void playMusic(std::string_view name) override {
    // The name is set before the lookup, so currentMusic() reports the request even when no sound
    // is found.
    music_ = std::string(name);
    Mix_HaltChannel(kMusicChannel);
    Mix_Chunk* c = chunk(name);
    if (!c) return;
    // Muted music still starts, at volume 0, so unmuting makes it audible at the point it has
    // reached.
    Mix_Volume(kMusicChannel, muted_ ? 0 : MIX_MAX_VOLUME);
    Mix_PlayChannel(kMusicChannel, c, -1);
  }

  void stopMusic() override {
    music_.clear();
    Mix_HaltChannel(kMusicChannel);
  }

  void setMusicMuted(bool muted) override {
    muted_ = muted;
    Mix_Volume(kMusicChannel, muted ? 0 : MIX_MAX_VOLUME);
  }
  bool musicMuted() const override { return muted_; }
  std::string currentMusic() const override { return music_; }

 private:
  struct Clip {
    std::vector<Uint8> data;  // the samples a quick-loaded chunk points into
    Mix_Chunk* chunk = nullptr;
  };

  // Clamps to 0..1 and rounds to the mixer's scale, which ends at 128: 0.3 gives 38.
  static int toVolume(float v) {
    const float c = v < 0 ? 0 : v > 1 ? 1 : v;
    return static_cast<int>(c * MIX_MAX_VOLUME + 0.5f);
  }

  void replace(std::string name, Clip clip) {
    auto it = clips_.find(name);
    if (it != clips_.end()) {
      // The old chunk must go before the assignment, which releases the samples it points into.
      if (it->second.chunk) Mix_FreeChunk(it->second.chunk);  // halts the channels playing it
      it->second = std::move(clip);
    } else {
      clips_.emplace(std::move(name), std::move(clip));
    }
  }

  // A registered clip, or a file looked up once by name in the sounds folder.
  Mix_Chunk* chunk(std::string_view name) {
    // Clips are checked before misses, so a name once recorded as missing works as soon as addClip
    // registers it.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.chunk;
    if (auto it = missing_.find(name); it != missing_.end()) return nullptr;
    const std::string n(name);
    for (const char* ext : {".wav", ".ogg"}) {
      const auto file = soundDir_ / (n + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      if (Mix_Chunk* c = Mix_LoadWAV(file.string().c_str())) {
        Clip clip;
        // data stays empty here, as a loaded chunk owns its samples.
        clip.chunk = c;
        clips_.emplace(n, std::move(clip));
        return c;
      }
      // An unreadable .wav does not end the search; the .ogg is tried next.
      log::warn("sound ", file.string(), " cannot be read: ", Mix_GetError());
    }
    log::warn("sound \"", n, "\" not found (no clip and no ", (soundDir_ / (n + ".wav")).string(), " or .ogg)");
    // Remembering the miss limits the warning and the disk lookup to one per name; a file added
    // later in the run goes unnoticed.
    missing_.insert(n);
    return nullptr;
  }

  std::filesystem::path soundDir_;
  int rate_;
  Uint16 format_;
  int channels_;
  std::map<std::string, Clip, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  std::string music_;
  bool muted_ = false;
};

std::atomic<bool> warnedSilent{false};

// The flag is shared by the whole process, so only the first fallback logs its reason.
std::unique_ptr<AudioPlayer> silent(const char* why) {
  if (!warnedSilent.exchange(true)) log::warn("no sound: ", why, "; playing silently");
  return std::make_unique<NullAudio>();
}

}  // namespace

std::unique_ptr<AudioPlayer> makeAudio(const std::filesystem::path& dataDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The error text is read before the subsystem is shut down.
    auto a = silent(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return a;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Clips are converted to the format the mixer reports here, which can differ from the one
  // requested.
  Mix_QuerySpec(&rate, &format, &channels);
  return std::make_unique<MixerAudio>(dataDir / "sounds", rate, format, channels);
}

}  // namespace ff::sdl
