#pragma once
// A scene change asked for by name: a name the game does not know is a load failure, so the
// screen stays where it is and the log says which name.
#include <string_view>

namespace ff {
class Engine;
}

// True when the load was asked for.
bool LoadSceneNamed(ff::Engine& engine, std::string_view scene);
