/*
 * Drives an engine frame by frame until it asks to quit, the frontend's pump returns false, a
 * script action stops it or the time limit is reached. Each pass pumps the frontend, runs the
 * script actions that have come due on the unscaled clock, then ticks, draws if wanted and paces.
 * A failed action is logged and turns the exit code to 1, but the run goes on.
 */
#include "platform/runner.hpp"

#include "platform/log.hpp"
#include "platform/widgets.hpp"

namespace ff {

namespace {
bool takeScreenshot(Engine& engine, Frontend& frontend, const std::string& file) {
  Renderer* r = frontend.renderer();
  if (!r) {
    log::error("no renderer for the screenshot ", file);
    return false;
  }
  // Draws afresh, so the picture includes what earlier actions changed, even in a run that does
  // not draw every frame.
  engine.draw(*r);
  if (!r->saveScreenshot(file)) {
    log::error("cannot write the screenshot ", file);
    return false;
  }
  log::info("screenshot written to ", file);
  return true;
}

void tapAt(Engine& engine, Vec2 refPos) {
  engine.pointerMove(refPos);
  engine.pointerDown(refPos);
  engine.pointerUp(refPos);
}
}  // namespace

int runFrames(Engine& engine, Frontend& frontend, const RunOptions& options) {
  std::size_t next = 0;
  bool ok = true;
  // Labels measure with the fonts that will draw them; a run without a renderer estimates.
  engine.setTextMetrics(frontend.renderer());
  while (!engine.quitRequested()) {
    if (!frontend.pump(engine)) {
      engine.quit();
      break;
    }
    const double now = engine.time().unscaledTime;
    bool stop = false;
    // Stops at the first action not yet due, so an entry listed behind a later one waits for it.
    // The 1e-9 lets an action at 0.5 run when the clock reads 0.4999999999.
    while (next < options.script.size() && options.script[next].at <= now + 1e-9) {
      const ScriptAction& a = options.script[next++];
      switch (a.kind) {
        case ScriptAction::Kind::Tap: tapAt(engine, a.point); break;
        case ScriptAction::Kind::TapObject: {
          Object* o = engine.find(a.text);
          Collider* c = o ? o->get<Collider>() : nullptr;
          if (!c) {
            log::error("script line ", a.line, ": no object \"", a.text, "\" with a collider to tap");
            ok = false;
            break;
          }
          if (!c->activeAndEnabled()) {
            // Its place on screen belongs to whatever is shown there now.
            log::error("script line ", a.line, ": \"", a.text, "\" is hidden and cannot be tapped");
            ok = false;
            break;
          }
          const Box b = c->worldBox();
          // tapAt takes reference positions: a UI box is used as it is, others go through the
          // camera.
          tapAt(engine, o->layer == Layer::UI ? b.center : engine.camera().worldToRef(b.center));
          break;
        }
        case ScriptAction::Kind::KeyBack: engine.backKey(); break;
        case ScriptAction::Kind::Key: engine.keyPress(a.key); break;
        case ScriptAction::Kind::Erase: engine.eraseKey(); break;
        case ScriptAction::Kind::Enter: engine.enterKey(); break;
        case ScriptAction::Kind::Type:
          if (!engine.textInput()) {
            log::error("script line ", a.line, ": no text field has the focus to type into");
            ok = false;
            break;
          }
          engine.typeText(a.text);
          break;
        // The call stands left of &&, so an earlier failure does not skip the screenshot.
        case ScriptAction::Kind::Screenshot: ok = takeScreenshot(engine, frontend, a.text) && ok; break;
        // Actions already due behind this one still run, as stop is read after the loop.
        case ScriptAction::Kind::Quit: stop = true; break;
      }
    }
    // Negative seconds mean no time limit.
    if (stop || (options.seconds >= 0 && now >= options.seconds - 1e-9)) {
      engine.quit();
      break;
    }
    engine.tick(frontend.frameTime());
    if (frontend.drawsEveryFrame() && frontend.visible()) {
      engine.draw(*frontend.renderer());
      frontend.present();
    }
    frontend.pace(engine.time().targetFrameRate);
  }
  if (!options.screenshot.empty()) ok = takeScreenshot(engine, frontend, options.screenshot) && ok;
  engine.setTextMetrics(nullptr);
  return ok ? 0 : 1;
}

}  // namespace ff
