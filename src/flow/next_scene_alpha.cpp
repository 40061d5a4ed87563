/*
 * Moves a cover's alpha a step per update and loads the next scene once the fade is done. start
 * keeps the cover's colour and sets the alpha the fade begins from; update then steps, paints and
 * calls Finished once, which the splash overrides to hold after either kind of fade.
 */
#include "flow/next_scene_alpha.hpp"

#include "flow/scene_change.hpp"

void NextScene_Alpha::start() {
  if (!ThisSprite) ThisSprite = object().get<ff::Sprite>();
  if (!ThisPanel) ThisPanel = object().get<ff::Panel>();
  if (ThisPanel)
    ThisColor = ThisPanel->color;
  else if (ThisSprite)
    ThisColor = ThisSprite->tint;
  UseIt = false;
  if (ThisType == TYPE::FadeIn)
    AlphaFloat = 0;
  else if (ThisType == TYPE::FadeOut)
    AlphaFloat = 1;
  Paint();
}

void NextScene_Alpha::update(float dt) {
  // With TransTime 2.5 and dt 0.05 the step is 0.02, about 125 updates for the fade; a TransTime
  // of zero or less ends it in one.
  const float step = TransTime > 0 ? dt / TransTime : 1.0f;
  if (ThisType == TYPE::FadeOut)
    AlphaFloat -= step;
  else if (ThisType == TYPE::FadeIn)
    AlphaFloat += step;
  Paint();
  if (UseIt) return;
  if (ThisType == TYPE::FadeOut && AlphaFloat <= 0)
    Finished(false);
  else if (ThisType == TYPE::FadeIn && AlphaFloat >= 1)
    Finished(true);
}

void NextScene_Alpha::Paint() {
  const float a = AlphaFloat < 0 ? 0 : (AlphaFloat > 1 ? 1 : AlphaFloat);
  if (ThisPanel) ThisPanel->color = ThisColor.withAlpha(a);
  if (ThisSprite) {
    ThisSprite->tint = ThisColor;
    ThisSprite->alpha = a;
  }
}

void NextScene_Alpha::Finished(bool fadeIn) {
  UseIt = true;
  // R3 matches neither fade, so the alpha stays put while the wait runs.
  ThisType = TYPE::R3;
  if (fadeIn)
    toscene_go();
  else
    startRoutine(GOnext(WaitTime));
}

ff::Routine NextScene_Alpha::GOnext(float wait) {
  co_await ff::wait(wait);
  toscene_go();
}

void NextScene_Alpha::toscene_go() { LoadSceneNamed(engine(), NextScne); }

void NextScene_Alpha_Main::Finished(bool) {
  // The splash always holds before it moves on, whichever way it faded.
  UseIt = true;
  ThisType = TYPE::R3;
  startRoutine(GOnext(WaitTime));
}

std::string NextScene_Alpha_Main::SceneAfterSplash() const {
  return engine().prefs().getInt("GDPR_COUNTY_AGREE") != 0 ? NextScne_Agreed : NextScne;
}

void NextScene_Alpha_Main::toscene_go() { LoadSceneNamed(engine(), SceneAfterSplash()); }
