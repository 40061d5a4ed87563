// SDL_mixer audio on whatever device the test run has (CTest picks SDL's dummy driver): clips by
// name, files looked up in the sounds folder, music that loops and mutes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_backend.hpp"

namespace fs = std::filesystem;

namespace {

// A tiny 8 kHz mono WAV file: the header and a short ramp.
void writeWav(const fs::path& file) {
  const int n = 800;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + n * 2);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  out << "data";
  u32(n * 2);
  for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(i * 20));
}

TEST(SdlAudio, ClipsFilesAndMusicByName) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a machine without a sound card still has a device
  const fs::path dir = fs::temp_directory_path() / "fivefold-sdl-audio";
  fs::create_directories(dir / "sounds");
  writeWav(dir / "sounds" / "coin.wav");
  {
    auto audio = ff::sdl::makeAudio(dir);
    std::vector<std::int16_t> tone(2205);
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<std::int16_t>(8000 * std::sin(0.3 * static_cast<double>(i)));
    audio->addClip("beep", tone, 22050);  // not the device rate: converted on the way in
    EXPECT_TRUE(audio->hasClip("beep"));
    EXPECT_TRUE(audio->hasClip("coin"));  // from the sounds folder
    EXPECT_FALSE(audio->hasClip("no_such_sound"));
    for (int i = 0; i < 40; ++i) audio->playEffect(i % 2 ? "beep" : "coin", 0.5f);  // more than there are channels
    audio->playEffect("no_such_sound");

    audio->playMusic("beep");
    EXPECT_EQ(audio->currentMusic(), "beep");
    audio->setMusicMuted(true);
    EXPECT_TRUE(audio->musicMuted());
    audio->addClip("beep", tone, 44100);  // replacing a clip that is playing
    audio->stopMusic();
    EXPECT_EQ(audio->currentMusic(), "");
  }
  fs::remove_all(dir);
}

// The device opened and the clips made on a thread of their own while the game starts: what the
// game asks meanwhile (the music, its volume, muting) is what the player has once it is ready.
TEST(SdlAudio, ClipsMadeLaterAreFoundOnceMadeAndTheMusicWaitsForThem) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path dir = fs::temp_directory_path() / ("fivefold-sdl-audio-later-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::promise<void> go;
  std::shared_future<void> started = go.get_future().share();
  std::promise<void> made;
  std::future<void> done = made.get_future();
  {
    auto audio = ff::sdl::makeAudioLater(dir, [started, &made](ff::AudioPlayer& a) {
      started.wait();
      a.addClip("loop", std::vector<std::int16_t>(4410, 1000), 44100);
      made.set_value();
    });
    EXPECT_FALSE(audio->hasClip("loop"));
    audio->playEffect("loop");
    audio->playMusic("loop");
    audio->setMusicVolume(0.25f);
    audio->setMusicMuted(true);
    EXPECT_EQ(audio->currentMusic(), "loop");
    go.set_value();
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      GTEST_SKIP() << "no sound device: nothing is made";
    for (int i = 0; i < 200 && !audio->hasClip("loop"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(audio->hasClip("loop")) << "asked before it was made, and not noted as missing";
    EXPECT_EQ(audio->currentMusic(), "loop");
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.25f);
    EXPECT_TRUE(audio->musicMuted());
  }
  fs::remove_all(dir);
}

}  // namespace
