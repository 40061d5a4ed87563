#pragma once
// The on-screen debug log: the five newest lines, drawn at the top while TestMode is set.
#include <array>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"

class DebugManager : public ff::Component {
 public:
  static inline DebugManager* instance = nullptr;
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

// Adds a line to the debug log when one exists, and to the process log.
void DebugLine(const std::string& text);
