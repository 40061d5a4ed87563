#pragma once
// The frame loop shared by the window and headless runs.
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/frontend.hpp"
#include "platform/script.hpp"

namespace ff {

struct RunOptions {
  double seconds = -1;     // quit after this much real time; < 0 runs until quit
  std::string screenshot;  // the last frame to this PNG
  std::vector<ScriptAction> script;
};

// Runs frames until the engine quits, the window closes or the time is up. Returns an exit code.
int runFrames(Engine& engine, Frontend& frontend, const RunOptions& options);

}  // namespace ff
