#pragma once
// What drives the frame loop: a window with real time, or a headless fixed step.
#include <memory>

#include "platform/draw.hpp"
#include "platform/engine.hpp"

namespace ff {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Feeds pending input into the engine; false once the player closed the window.
  virtual bool pump(Engine& engine) = 0;
  // Real seconds since the last frame (capped, so a stall is not one huge step), or the fixed step.
  virtual float frameTime() = 0;
  // Null when nothing is ever drawn.
  virtual Renderer* renderer() = 0;
  // False while minimised or hidden: the game runs on but nothing is drawn.
  virtual bool visible() const = 0;
  // Draws this frame: every frame (a window; in the background a few a second) or only for
  // screenshots (headless).
  virtual bool drawsEveryFrame() const = 0;
  virtual void present() = 0;
  // Sleeps to hold the target frame rate (a window) or returns at once (headless).
  virtual void pace(int targetFrameRate) = 0;
};

// No window, no audio, a fixed step of 1/60 s; a renderer only when screenshots are wanted.
class HeadlessFrontend final : public Frontend {
 public:
  explicit HeadlessFrontend(std::unique_ptr<Renderer> renderer = nullptr) : renderer_(std::move(renderer)) {}
  bool pump(Engine&) override { return true; }
  float frameTime() override { return 1.0f / 60.0f; }
  Renderer* renderer() override { return renderer_.get(); }
  bool visible() const override { return renderer_ != nullptr; }
  bool drawsEveryFrame() const override { return false; }
  void present() override {}
  void pace(int) override {}

 private:
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace ff
