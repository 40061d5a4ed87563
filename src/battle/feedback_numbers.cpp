// Numbers: drawn with digit pictures (Img_Text, Img_Text_Cri) or as text (DamageText_Script),
// and the floating-number styles of Manager_Effect.EF_TEXT.
#include <string>

#include "battle/feedback_looks.hpp"

using namespace feedback;
using ff::Color;
using ff::Object;
using ff::Vec2;

namespace {

// The number of characters of the value written in decimal, a minus sign included.
int DecimalLength(int value) {
  const bool negative = value < 0;
  // Negation is done in unsigned arithmetic because -value overflows for the lowest int; for
  // -2147483648 this gives 2147483648.
  unsigned m = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int n = negative ? 1 : 0;
  // The digit is counted before the test, so 0 has length 1. For -45, n starts at 1 for the sign
  // and ends at 3.
  for (;; m /= 10) {
    ++n;
    if (m < 10) break;
  }
  return n;
}

}  // namespace

// Place 0 is the units digit, and -1 marks a renderer that stays hidden. The written length picks
// the form: up to six characters are laid out in full, seven to nine lose their last three digits
// and set thousands, and longer ones put 9 in every place. 123456789 has nine characters, so
// places 0 to 5 take 6, 5, 4, 3, 2, 1 and the number reads 123456 with the thousands mark.
DigitLayout LayoutDigits(int value) {
  DigitLayout out;
  out.digit.fill(-1);
  // The digits of the number as written, a minus sign counting as a character but not drawn.
  const bool negative = value < 0;
  const unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  const int n = DecimalLength(value);
  // Counts places from the right, starting at 0 for units. A place beyond the top digit yields 0,
  // not -1, so callers must hide unused places themselves.
  auto digitAt = [&](int place) {
    unsigned m = magnitude;
    for (int i = 0; i < place; ++i) m /= 10;
    return static_cast<int>(m % 10);
  };
  if (n < 7) {
    // For -45, n is 3: places 0 and 1 take 5 and 4, and place 2 takes a 0 that is then overwritten
    // with -1 for the sign.
    for (int k = 0; k < n && k < 6; ++k) out.digit[static_cast<std::size_t>(k)] = digitAt(k);
    // A minus sign takes a renderer's place but shows nothing.
    if (negative) out.digit[static_cast<std::size_t>(n - 1)] = -1;
  } else if (n < 10) {
    for (int k = 0; k < 6; ++k) out.digit[static_cast<std::size_t>(k)] = digitAt(k + 3);
    out.thousands = true;
  } else {
    out.digit.fill(9);
  }
  return out;
}

// Hides the mark and every digit before showing the ones needed, so a second call with a shorter
// number leaves no old digits behind. Renderers, mark and row may each be null.
void Img_Text::SetTextData(int value) {
  const DigitLayout d = LayoutDigits(value);
  if (OB_K) OB_K->setActive(false);
  for (ff::Sprite* r : NumberRender)
    if (r) r->object().setActive(false);
  for (std::size_t k = 0; k < 6; ++k) {
    ff::Sprite* r = NumberRender[k];
    // The test for a negative digit also protects the index into Sprite_ on the next line.
    if (!r || d.digit[k] < 0) continue;
    r->picture = Sprite_[static_cast<std::size_t>(d.digit[k])];
    r->object().setActive(true);
  }
  if (d.thousands) {
    if (OB_K) OB_K->setActive(true);
    if (OB_K_DEACTIVE) OB_K_DEACTIVE->setActive(false);
  }
  // Centres what is shown. Digits run left from x = 0 and the mark sits one step to the right, so
  // the row moves by half the sum of both ends. Four digits without a mark span -3 to 0 steps and
  // shift by +1.5; six digits with it span -5 to +1 and shift by +2. A RowStep of 0 leaves the row
  // where it was placed.
  if (Row && RowStep != 0) {
    int highest = 0;
    for (int k = 0; k < 6; ++k)
      if (d.digit[static_cast<std::size_t>(k)] >= 0) highest = k;
    const float left = -static_cast<float>(highest) * RowStep;
    const float right = d.thousands ? RowStep : 0.0f;
    Row->position.x = -(left + right) * 0.5f;
  }
}

std::span<const ff::OpEntry> Img_Text::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Img_Text::SetTextData>("SetTextData")};
  return table;
}

// Places the star by the written length, minus sign included, then lets the base class draw and
// centre the digits.
void Img_Text_Cri::SetTextData(int value) {
  if (CRI_TEXT_POS) {
    const int n = DecimalLength(value);
    CRI_TEXT_POS->position = ff::Vec2{0.225f - 0.037f * static_cast<float>(n - 1), 0.108f} * CaptionUnit;
  }
  Img_Text::SetTextData(value);
}

// Binds the message to this class's own method, so a sent number also moves the star.
std::span<const ff::OpEntry> Img_Text_Cri::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&Img_Text_Cri::SetTextData>("SetTextData")};
  return table;
}

void DamageText_Script::SetDamageText(int value) {
  if (Label_DamageTextLabel) Label_DamageTextLabel->setText(std::to_string(value));
}

// Answers to the picture numbers' message name as well, so a sender of "SetTextData" need not know
// which kind of number it holds.
std::span<const ff::OpEntry> DamageText_Script::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&DamageText_Script::SetDamageText>("SetDamageText"),
                                          ff::op<&DamageText_Script::SetDamageText>("SetTextData")};
  return table;
}

// ---- Floating-number styles -------------------------------------------------------------------

namespace {

// The last two fields have defaults, so a plain style lists only the first five values.
struct NumberStyle {
  Color colour;
  float digitPx;  // drawn height of a digit
  float life;
  float popFrom, popPeak;
  bool critical = false;
  Color burst = Color::rgb(0xff5a1f);
};

// The style is captured by value because the template runs long after the caller's style is gone.
// It builds hidden digits and a hidden mark and wires them into the Img_Text; nothing but a
// critical's burst and star shows until SetTextData arrives.
ff::Template Number(NumberStyle st) {
  return [st](Object& o) {
    const float u = U(o);
    // Neighbouring digits overlap by a fifth of their width: at 36 px high a digit is 27 wide and
    // the step is 21.6.
    const float h = st.digitPx, w = h * 0.75f, step = w * 0.8f;
    Img_Text* it = nullptr;
    if (st.critical) {
      // The burst sits behind the number and the star rides at its upper right.
      Picture(o, "Num_Cri", {h * 3.3f, h * 2.0f}, kDepthNumber - 2).tint = st.burst;
      auto& cri = o.add<Img_Text_Cri>();
      it = &cri;
    } else {
      it = &o.add<Img_Text>();
    }
    Object& row = Child(o, "Row");
    it->Row = &row;
    // Scaled by u because SetTextData writes the row's position directly, while the offsets given
    // to Child below are passed unscaled. Both must describe the same step or the centring drifts.
    it->RowStep = step * u;
    for (int d = 0; d < 10; ++d) it->Sprite_[static_cast<std::size_t>(d)] = "Num_" + std::to_string(d);
    for (int k = 0; k < 6; ++k) {
      Object& r = Child(row, "Digit", {-step * static_cast<float>(k), 0});
      auto& s = Picture(r, "Num_0", {w, h}, kDepthNumber + k);  // lower places drawn over higher ones
      s.tint = st.colour;
      it->NumberRender[static_cast<std::size_t>(k)] = &s;
      r.setActive(false);
    }
    Object& mark = Child(row, "K", {step, 0});
    Picture(mark, "Num_K", {w, h}, kDepthNumber + 6).tint = st.colour;
    mark.setActive(false);
    it->OB_K = &mark;
    if (st.critical) {
      auto* cri = static_cast<Img_Text_Cri*>(it);
      // A child of the row, so it moves along when the digits are centred.
      Object& star = Child(row, "Critical");
      auto& s = Picture(star, "FX_Hit_Normal", {h * 1.1f, h * 1.1f}, kDepthNumber + 8);
      s.tint = Color::rgb(0xfff3a0);
      star.rotation = 15;
      cri->CRI_TEXT_POS = &star;
      // One caption step is half a digit: the star keeps its place beside the number's middle.
      cri->CaptionUnit = Vec2{step * u, step * u * Up(o)} * (0.5f / 0.037f);
    }
    auto& m = Motion(o, st.life);
    m.popFrom = st.popFrom;
    m.popPeak = st.popPeak;
    m.popIn = 0.07f;
    m.settle = 0.1f;
    m.fadeAt = 0.6f;
    m.velocity = {Spread(o, -30.0f, 30.0f) * u, 150.0f * u * Up(o)};
    m.drag = 2.5f;
  };
}

}  // namespace

std::vector<ff::Template> feedback::NumberTemplates() {
  namespace num = fx::number;
  // The peak below 1 makes the number shrink past its full size and spring back: from 1.9 to 0.9
  // in 0.07 s, then to 1 over 0.1 s.
  const NumberStyle monsterHurt{Color::rgb(0xffffff), 36, 0.9f, 1.9f, 0.9f};
  std::vector<ff::Template> list;
  Put(list, num::HeroHurt, Number({Color::rgb(0xff5b4d), 30, 0.85f, 1.7f, 0.9f}));
  Put(list, num::Spare, Number(monsterHurt));
  Put(list, num::MonsterHurt, Number(monsterHurt));
  Put(list, num::SkillDamage, Number({Color::rgb(0x8fe3ff), 42, 1.0f, 2.0f, 0.9f}));
  Put(list, num::Heal, Number({Color::rgb(0x7dff6a), 32, 0.95f, 1.6f, 0.95f}));
  Put(list, num::Critical, Number({Color::rgb(0xffd83a), 48, 1.15f, 2.6f, 0.88f, true, Color::rgb(0xff4a1c)}));
  Put(list, num::MagicCritical, Number({Color::rgb(0xffa6ff), 50, 1.2f, 2.6f, 0.88f, true, Color::rgb(0x9b3cff)}));
  return list;
}
