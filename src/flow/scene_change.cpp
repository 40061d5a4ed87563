/*
 * Checks that the engine knows a scene before loading it, so an unknown name changes nothing on
 * screen.
 */
#include "flow/scene_change.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"

bool LoadSceneNamed(ff::Engine& engine, std::string_view scene) {
  if (!engine.hasScene(scene)) {
    ff::log::warn("no scene named \"", scene, "\"; staying in \"", engine.sceneName(), "\"");
    return false;
  }
  engine.loadScene(scene);
  return true;
}
