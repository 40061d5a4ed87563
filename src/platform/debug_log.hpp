#pragma once
// The on-screen debug log: the five newest lines, drawn at the top while TestMode is set.
#include <array>
#include <string>
#include <string_view>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class DebugManager : public ff::Component {
 public:
  FF_PER_ENGINE(DebugManager*, instance) = nullptr;
  bool TestMode = false;
  std::array<std::string, 5> DebugText;

  void awake() override;
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void GetData(const std::string& text);

 private:
  std::array<ff::Label*, 5> lines_{};
};

// Adds the game's own line to the on-screen debug log when one exists. The process log, which is
// English and says each thing once, gets logLine when one is given (and nothing otherwise).
void DebugLine(const std::string& text, std::string_view logLine = {});
