#pragma once
// The fonts of the label components: one font slot per language index.
#include <array>

#include "platform/engine.hpp"

class FontManager : public ff::Component {
 public:
  FF_PER_ENGINE(FontManager*, Instance) = nullptr;
  static inline thread_local FontManager*& instance = Instance;

  // Font_UI[i] is the renderer's font slot for language index i (set with the scene). The
  // renderer already keeps slot i for the script of language i, so the default is i itself.
  std::array<int, 11> Font_UI{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // The font of entry i (0..10) of the scene's FontManager; entry i itself when the scene has none.
  static int Font(int i) { return Instance ? Instance->Font_UI[static_cast<std::size_t>(i)] : i; }
};
