/*
 * Turns clicks and the back key into scene loads: each handler plays effect sound 0, then passes
 * its scene name to LoadSceneNamed.
 */
#include "flow/scene_buttons.hpp"

#include "flow/effect_sound.hpp"
#include "flow/scene_change.hpp"

namespace {
void JumpWithPage(ff::Engine& engine, const char* key, int page, const char* scene) {
  // The page is stored before the load is asked for. A page of 4 or -1 leaves the old value in
  // place, yet the jump still happens.
  if (page >= 0 && page <= 3) engine.prefs().setInt(key, page);
  PlayEffectSound(engine, 0);
  LoadSceneNamed(engine, scene);
}
}  // namespace

void Button_ToScene::onPointer(ff::PointerEvent e) {
  if (e != ff::PointerEvent::Click) return;
  PlayEffectSound(engine(), 0);
  LoadSceneNamed(engine(), NEXTSCENE);
}

void Button_ToShop::onPointer(ff::PointerEvent e) {
  if (e == ff::PointerEvent::Click) JumpWithPage(engine(), "SHOP", STATE_IGAWDA, "4_Shop");
}

void Button_ToUpgrade::onPointer(ff::PointerEvent e) {
  if (e == ff::PointerEvent::Click) JumpWithPage(engine(), "UPGRADE", STATE_IGAWDA, "11_Upgrade");
}

void ToBackBtn::update(float) {
  if (!engine().input().backPressed) return;
  PlayEffectSound(engine(), 0);
  LoadSceneNamed(engine(), BackScene);
}
