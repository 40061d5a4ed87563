/*
 * Turns pointer events on a button into a named operation sent to a target object. onPointer
 * matches the event to the trigger and asks MaySend before sending; the stage button answers that
 * by whether its stage is open.
 */
#include "flow/relays.hpp"

#include "flow/effect_sound.hpp"
#include "platform/log.hpp"

void UIButtonMessageInt::start() {
  mStarted = true;
  if (!target) target = &object();
  if (!functionName.empty() && !engine().knownOperation(functionName))
    ff::log::warn("relay on \"", object().path(), "\" names the operation \"", functionName,
                  "\", which no component has");
}

void UIButtonMessageInt::onEnable() {
  // Enabling before start sends nothing. Later, the hover triggers fire by the last hover seen, so
  // an OnMouseOut relay sends when it is enabled again with the pointer away.
  if (!mStarted) return;
  if ((trigger == Trigger::OnMouseOver && highlighted_) || (trigger == Trigger::OnMouseOut && !highlighted_)) Send();
}

void UIButtonMessageInt::onPointer(ff::PointerEvent e) {
  using E = ff::PointerEvent;
  if (e == E::HoverIn) highlighted_ = true;
  if (e == E::HoverOut) highlighted_ = false;
  const bool fires =
      (e == E::Click && trigger == Trigger::OnClick) || (e == E::DoubleClick && trigger == Trigger::OnDoubleClick) ||
      (e == E::Press && trigger == Trigger::OnPress) || (e == E::Release && trigger == Trigger::OnRelease) ||
      (e == E::HoverIn && trigger == Trigger::OnMouseOver) || (e == E::HoverOut && trigger == Trigger::OnMouseOut);
  if (fires && MaySend()) Send();
}

void UIButtonMessageInt::Send() {
  if (functionName.empty() || !enabled()) return;
  ff::Object* to = target ? target.get() : &object();
  if (to) to->send(functionName, Value(), includeChildren);
}

void UIButtonMessageStage::onEnable() {
  if (Label_Stage) Label_Stage->text = std::to_string(Stage_Num);
  // Stage 1 and below are open, 2 and up turn gray; MaySend relies on the flag set here.
  ActiveStage = Stage_Num <= 1;
  if (Sprite_Btn) Sprite_Btn->picture = ActiveStage ? "Btn_SS" : "Btn_SS_Gray";
  UIButtonMessageInt::onEnable();
}

bool UIButtonMessageStage::MaySend() {
  if (ActiveStage) return true;
  // A closed stage answers with a sound and the operation is not sent.
  PlayEffectSound(engine(), 2);
  return false;
}
