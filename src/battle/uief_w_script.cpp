/*
 * Puts copies of effect templates under anchor objects and plays menu sounds by number. The
 * player's settings for captions, motion and sound are honoured here, and an effect number out of
 * range or a missing anchor, template or clip ends the call quietly, so callers need not check
 * first.
 */
#include "battle/uief_w_script.hpp"

#include "battle/fx_calls.hpp"
#include "flow/sound_bank.hpp"

void UIEF_W_Script::Make_Text_Passive(int textnumb, int heronumbe, const std::string& data_string) {
  if (engine().prefs().getInt("Q_TEXTIMG") != 0) return;
  if (textnumb < 0 || textnumb >= fx::passive::Count || !tables::IsHero(heronumbe)) return;
  // Counted before the anchor and template are looked up, so a scene without these widgets still
  // counts its captions.
  ++PassiveShown;
  ff::Object* anchor = POS_EFFECT_PASSIVE[static_cast<std::size_t>(heronumbe)];
  const ff::Template& tmpl = Text_Passive[static_cast<std::size_t>(textnumb)];
  if (!anchor || !tmpl) return;
  ff::Object& o = engine().instantiate(tmpl, {0, 0}, anchor, "Text_Passive");
  o.sendRequired("SetText", data_string);
}

void UIEF_W_Script::Make_UIEF_HERO_LVUP(int hero_index, int efnum) {
  // UIEF_EFFECT holds three templates: 0 to 2 pass, 3 is refused.
  if (!tables::IsHero(hero_index) || efnum < 0 || static_cast<std::size_t>(efnum) >= UIEF_EFFECT.size()) return;
  if (fx::ReduceMotion()) return;
  ff::Object* anchor = POS_HERO_LVUP[static_cast<std::size_t>(hero_index)];
  const ff::Template& tmpl = UIEF_EFFECT[static_cast<std::size_t>(efnum)];
  if (anchor && tmpl) engine().instantiate(tmpl, {0, 0}, anchor, "UIEF_LVUP");
}

void UIEF_W_Script::PlaySfx(int sfxnum) {
  if (engine().prefs().getInt("effectoff") != 0) return;
  // An empty name means that this number has no sound.
  const std::string_view clip = MenuEffectClip(sfxnum);
  if (!clip.empty()) engine().audio().playEffect(clip);
}

void UIEF_W_Script::PlaySfx_Skill(int sfxnum) {
  if (engine().prefs().getInt("effectoff") != 0) return;
  const std::string_view clip = MenuSkillClip(sfxnum);
  if (!clip.empty()) engine().audio().playEffect(clip);
}

std::span<const ff::OpEntry> UIEF_W_Script::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&UIEF_W_Script::PlaySfx_Skill>("PlaySfx_Skill")};
  return table;
}

void UIEF_W_Script::Make_UI_Effect(int efnum) {
  // UI_EFFECT holds a single template, so 0 is the only number that passes.
  if (efnum < 0 || static_cast<std::size_t>(efnum) >= UI_EFFECT.size() || fx::ReduceMotion()) return;
  const ff::Template& tmpl = UI_EFFECT[static_cast<std::size_t>(efnum)];
  if (!POS_UP || !tmpl) return;
  // POS_UP sits at the screen's origin, so the touch in reference pixels is the local place.
  engine().instantiate(tmpl, engine().input().position, POS_UP, "UI_EFFECT");
}

// Draws from the same templates as the hero rows, under a different anchor.
void UIEF_W_Script::Make_UIEF_HERO_INFOR_UP(int efnum) {
  if (efnum < 0 || static_cast<std::size_t>(efnum) >= UIEF_EFFECT.size() || fx::ReduceMotion()) return;
  const ff::Template& tmpl = UIEF_EFFECT[static_cast<std::size_t>(efnum)];
  if (POS_HERO_INFOR_UP && tmpl) engine().instantiate(tmpl, {0, 0}, POS_HERO_INFOR_UP, "UIEF_INFOR_UP");
}
