#pragma once
// The player's music and effects volumes: floats 0..1 kept under "BGM_VOLUME" and "SFX_VOLUME"
// (absent: full), applied to the audio player at start-up and at once when a slider moves. They
// sit beside the music and effects switches ("bgmoff", "effectoff"), which silence as before.
#include <string>
#include <string_view>

#include "flow/menu_builder.hpp"
#include "platform/engine.hpp"
#include "platform/widgets.hpp"

inline constexpr std::string_view kMusicVolumeKey = "BGM_VOLUME";
inline constexpr std::string_view kEffectVolumeKey = "SFX_VOLUME";

// The stored volume, 1 when the key is absent, held to 0..1.
float StoredVolume(const ff::PrefStore& prefs, std::string_view key);
// Hands both stored volumes to the audio player.
void ApplySoundVolumes(ff::Engine& engine);

// A bar the player taps or drags along to set one of the two volumes: the audio follows the
// finger at once, the value is stored when the finger lifts (one write, not one a frame), and the
// effects slider plays a click at the new volume.
class Volume_Slider : public ff::Component {
 public:
  std::string Key = std::string(kMusicVolumeKey);
  float width = 160;
  ff::ProgressBar* Bar = nullptr;
  ff::Label* Label_Value = nullptr;  // "80%"
  float value = 1;

  void start() override;
  void onPointer(ff::PointerEvent e) override;
  void update(float dt) override;
  // Shows v (0..1) and hands it to the audio, without storing it.
  void Set(float v);

 private:
  void follow();
  void store();
  bool dragging_ = false;
};

// The volumes' captions (language texts), shared by the lobby's options and the pause page.
inline constexpr int kMusicVolumeText = 1295;
inline constexpr int kEffectVolumeText = 1296;

// One volume row under `parent`, centred at `at`: the caption on the left in a box of
// `captionWidth`, the bar (`barWidth` wide) and its percentage on the right.
struct VolumeRowLayout {
  float left = -290, right = 290;  // where the caption begins and the percentage ends
  float captionWidth = 250;
  float barWidth = 180;
  float captionSize = 22;
  int depth = 60;
};
Volume_Slider& AddVolumeRow(menu::Builder& b, ff::Object& parent, const std::string& name, ff::Vec2 at,
                            std::string_view key, int text, const VolumeRowLayout& layout);
