/*
 * Turns each widget's local size, offset and colour into draw items in reference pixels, and moves
 * the widgets that change over time or answer the pointer. Drawing places items through screenBox
 * and hands over pointers to strings the widget owns, so those must stay unchanged while the list
 * is in use. The text size and the focused text field live in the engine's context, one of each
 * per engine. A Tween writes its object during update, while an Animator samples there too, except
 * that clips which only change looks are held back until pose().
 */
#include "platform/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text_chars.hpp"

namespace ff {

// UI units already are reference pixels, so the camera's scale enters only for the other layers.
// The sign of the world scale is kept, and callers that need a length take the absolute value.
Vec2 screenScale(const Object& o) {
  const Vec2 ws = o.worldScale();
  if (o.layer == Layer::UI) return ws;
  const float k = o.engine().camera().pixelsPerUnit();
  return ws * k;
}

// The offset grows with the object's scale: an offset of 0.5 at scale 2 lands 1 unit away. Sizes
// lose their sign here, so a mirrored object still gets a positive box and the mirroring has to be
// passed on separately, as Sprite::draw does.
Box screenBox(const Object& o, Vec2 offset, Vec2 size) {
  Vec2 wp, ws;
  o.worldTransform(wp, ws);
  const Vec2 at = wp + offset * ws;
  if (o.layer == Layer::UI) return {at, {std::fabs(size.x * ws.x), std::fabs(size.y * ws.y)}};
  const Camera& cam = o.engine().camera();
  const float k = cam.pixelsPerUnit();
  return {cam.worldToRef(at), {std::fabs(size.x * ws.x * k), std::fabs(size.y * ws.y * k)}};
}

void Sprite::draw(DrawList& list) const {
  if (picture.empty()) return;
  const float a = alpha * object().worldAlpha();
  if (a <= 0) return;
  DrawItem& d = list.add(object(), depth);
  d.kind = DrawItem::Kind::Picture;
  d.box = screenBox(object(), offset, size);
  d.color = tint.withAlpha(a);
  d.fill = std::clamp(fill, 0.0f, 1.0f);
  d.fillMode = fillMode;
  d.rotation = object().rotation;
  // Two mirrorings cancel out: a flipped sprite on an object with negative x scale is drawn
  // unflipped.
  d.flipX = flipX != (object().worldScale().x < 0);
  d.name = &picture;
}

void Panel::draw(DrawList& list) const {
  const float a = object().worldAlpha();
  if (a <= 0 || color.a == 0) return;
  DrawItem& d = list.add(object(), depth);
  d.kind = DrawItem::Kind::Rect;
  d.box = screenBox(object(), offset, size);
  d.color = color.withAlpha(a);
}

namespace {
// The read flag tells a step not loaded yet from a loaded step of 0.
struct TextSize {
  bool read = false;
  int step = 0;
};
TextSize& textSizeOf(Engine& engine) {
  TextSize& t = engine.context<TextSize>();
  if (!t.read) {
    t.read = true;
    // The store may hold any integer, so it is forced into the table's range: a stored 7 becomes
    // 2.
    t.step = std::clamp(engine.prefs().getInt(kTextSizeKey, 0), 0, kTextSizeSteps - 1);
  }
  return t;
}
}  // namespace

float textSizeFactor(int step) {
  static constexpr float kFactors[kTextSizeSteps] = {1.0f, 1.25f, 1.5f};
  return kFactors[std::clamp(step, 0, kTextSizeSteps - 1)];
}
int textSizeStep(Engine& engine) { return textSizeOf(engine).step; }
float textScale(Engine& engine) { return textSizeFactor(textSizeOf(engine).step); }

void setTextSizeStep(Engine& engine, int step) {
  step = std::clamp(step, 0, kTextSizeSteps - 1);
  // Going through textSizeOf marks the step as read first, so a later first read cannot overwrite
  // it. Labels notice the change because the factor is part of their fit key.
  textSizeOf(engine).step = step;
  engine.prefs().setInt(kTextSizeKey, step);
}

float Label::unit() const { return object().layer == Layer::UI ? 1.0f : engine().camera().pixelsPerUnit(); }

// Reuses the last fit while the values in fitKey_ match. A world label's unit follows the camera,
// so a change of pixelsPerUnit also forces a refit. The returned reference is to the one cached
// fit, which the next refit overwrites.
const TextFit& Label::fitted() const {
  TextMetrics& m = engine().textMetrics();
  const float u = unit();
  const float k = textScale(engine());
  const bool same = fitKey_.text == text && fitKey_.fontSize == fontSize && fitKey_.scale == k &&
                    fitKey_.width == width && fitKey_.minScale == minScale && fitKey_.unit == u &&
                    fitKey_.lines == lines && fitKey_.font == font && fitKey_.metrics == &m &&
                    fitKey_.revision == m.revision();
  if (same) return fit_;
  fitKey_ = {text, fontSize, width, minScale, u, k, lines, font, &m, m.revision()};
  // Fitted in reference pixels at the object's rest scale: a tween that grows the label grows the
  // box with it, and the fit holds.
  fit_ = fitText(m, text, font, fontSize * k * u,
                 {width * u, lines, fontSize * minScale * u, engine().device().groupSeparator});
  // Back to local units. With fontSize 28, factor 1.25 and unit 2 the text is asked for at 70
  // pixels; if it fits unshrunk, the size kept is 35.
  fit_.size /= u;
  fit_.width /= u;
  fit_.height /= u;
  return fit_;
}

// The height comes from the nominal fontSize, not the fitted size, so the box does not shrink when
// a long text is set smaller.
Box Label::boxOnScreen() const {
  const float u = unit();
  const float height = engine().textMetrics().height(lines, fitted().font, fontSize * textScale(engine()) * u) / u;
  Box b = screenBox(object(), offset, {width, height});
  // A left-aligned label's offset marks its left edge: at x 40 with a width of 100, the centre
  // moves to 90.
  if (align == Align::Left) b.center.x += b.size.x * 0.5f;
  if (align == Align::Right) b.center.x -= b.size.x * 0.5f;
  return b;
}

void Label::draw(DrawList& list) const {
  if (text.empty()) return;
  const float a = alpha * object().worldAlpha();
  if (a <= 0) return;
  const TextFit& f = fitted();
  DrawItem& d = list.add(object(), depth);
  d.kind = DrawItem::Kind::Text;
  const Vec2 s = screenScale(object());
  // Only the anchor point matters here; the text's extent comes from the font size and alignment.
  d.box = screenBox(object(), offset, {0, 0});
  d.color = color.withAlpha(a);
  d.name = &f.markup;
  d.font = f.font;
  // Only the vertical scale sets the text size, so an uneven scale does not stretch the letters.
  d.fontSize = f.size * std::fabs(s.y);
  d.align = align;
  d.shadow = shadow;
}

void ProgressBar::draw(DrawList& list) const {
  const float a = object().worldAlpha();
  if (a <= 0) return;
  const Box full = screenBox(object(), offset, size);
  DrawItem& back = list.add(object(), depth);
  back.box = full;
  if (backPicture.empty()) {
    back.kind = DrawItem::Kind::Rect;
    back.color = backColor.withAlpha(a);
  } else {
    back.kind = DrawItem::Kind::Picture;
    back.name = &backPicture;
    back.color = colors::white.withAlpha(a);
  }
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (v <= 0) return;
  DrawItem& front = list.add(object(), depth + 1);
  if (frontPicture.empty()) {
    front.kind = DrawItem::Kind::Rect;
    // Narrowing about the centre would lift the left end, so the centre shifts too. A bar 200 wide
    // centred at 300 with value 0.25 becomes 50 wide centred at 225, and its left edge stays at
    // 200.
    front.box = {{full.center.x - full.size.x * (1 - v) * 0.5f, full.center.y}, {full.size.x * v, full.size.y}};
    front.color = frontColor.withAlpha(a);
  } else {
    front.kind = DrawItem::Kind::Picture;
    front.box = full;
    front.name = &frontPicture;
    // A picture keeps the full box and passes the value as its fill amount, since a narrower box
    // would squeeze the image.
    front.fill = v;
    front.color = frontColor.withAlpha(a);
  }
}

// Without attachment there is no engine to tell, so the switch then only keeps its value.
void Collider::noteReporter() {
  if (!reporterListed_ && attached()) engine().listContactReporter(*this);
}

Box Collider::worldBox() const {
  Vec2 wp, ws;
  object().worldTransform(wp, ws);
  return worldBoxAt(wp, ws);
}

// TextField ------------------------------------------------------------------------------------

namespace {
// The one field of a run that has the focus.
struct FocusedField {
  TextField* field = nullptr;
};
}  // namespace

void TextField::focus(bool on) {
  if (on == focused_) return;
  TextField*& holder = engine().context<FocusedField>().field;
  // The old holder must let go before this field records itself: its focus(false) clears the
  // holder and turns text input off, and the lines below set both again.
  if (on && holder && holder != this) holder->focus(false);  // one field at a time
  focused_ = on;
  blink_ = 0;
  holder = on ? this : nullptr;
  engine().setTextInput(on);
  show();
}

// Runs the value through type(), so the same filter and byte limit apply, but onChange is not
// called. The parameter is a copy, which lets a caller pass this field's own text although it is
// cleared first.
void TextField::setValue(std::string value) {
  text.clear();
  type(value);
  show();
}

void TextField::onPointer(PointerEvent e) {
  if (e == PointerEvent::Click) focus(true);
}

void TextField::onDisable() { focus(false); }
// Releases the focus by hand, because focus(false) would also write to the label through show().
void TextField::onDestroy() {
  if (!focused_) return;
  engine().context<FocusedField>().field = nullptr;
  engine().setTextInput(false);
}

void TextField::type(std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t n = TextCharLength(p + at, utf8.size() - at);
    if (n == 0) {
      ++at;  // not text: skipped
      continue;
    }
    // Stops at the first character that does not fit instead of trying shorter ones after it. With
    // 254 of 255 bytes used, a two-byte character ends the input even if a plain letter follows.
    if (text.size() + n > maxBytes) break;
    text.append(utf8.substr(at, n));
    at += n;
  }
}

void TextField::erase(int characters) {
  for (; characters > 0 && !text.empty(); --characters) {
    // Steps back over UTF-8 continuation bytes so a whole character goes: for the bytes C3 A9 the
    // cut moves from A9 to C3 and removes both.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    text.erase(cut);
  }
}

void TextField::update(float) {
  if (!focused_) return;
  const Input& in = engine().input();
  bool changed = false;
  if (in.erased > 0 || !in.typed.empty()) {
    // Compared by content, so erasing nothing from an empty field, or erasing "b" and typing it
    // again in one frame, does not count as a change.
    const std::string before = text;
    erase(in.erased);
    type(in.typed);
    changed = text != before;
  }
  // The caret blinks on a half-second beat of real time.
  const bool caretWas = blink_ < 0.5f;
  blink_ = std::fmod(blink_ + engine().time().unscaledDeltaTime, 1.0f);
  if (changed || caretWas != (blink_ < 0.5f)) show();
  if (changed && onChange) onChange();
  if (in.entered && onEnter) onEnter();
}

void TextField::show() {
  if (!label) return;
  if (text.empty() && !focused_) {
    label->setText(hint);
    label->alpha = 0.55f;
    return;
  }
  label->alpha = 1;
  // The caret is added to the label's copy only and never enters the field's text.
  label->setText(focused_ && blink_ < 0.5f ? text + "|" : text);
}

void Button::onPointer(PointerEvent e) {
  switch (e) {
    case PointerEvent::Press:
      // A second Press without a Release would otherwise record the shrunken scale as the rest
      // scale, and the button would stay small.
      if (!pressed_) {
        restScale_ = object().scale;
        object().scale = restScale_ * pressedScale;
        pressed_ = true;
      }
      break;
    case PointerEvent::Release:
      if (pressed_) {
        object().scale = restScale_;
        pressed_ = false;
      }
      break;
    case PointerEvent::Click:
      if (onClick) onClick();
      break;
    default: break;
  }
}

// Restores the scale when the button is disabled mid-press, so it does not come back shrunken. As
// on Release, a scale set by other code during the press is overwritten.
void Button::onDisable() {
  if (pressed_) {
    object().scale = restScale_;
    pressed_ = false;
  }
}

void Tween::play() {
  elapsed_ = 0;
  playing_ = true;
  // Puts the object at its start value at once, so it already waits there during the delay.
  apply(0);
}

void Tween::onEnable() {
  if (playOnEnable) play();
}

void Tween::apply(float t) {
  // Fast at first, slowing towards the end: half the time gives 0.75 of the way.
  if (easeOut) t = 1 - (1 - t) * (1 - t);
  const Vec2 v = from + (to - from) * t;
  switch (target) {
    case TweenTarget::Position: object().position = v; break;
    case TweenTarget::Scale: object().scale = v; break;
    case TweenTarget::Alpha: object().alpha = v.x; break;
  }
}

void Tween::update(float dt) {
  if (!playing_) return;
  elapsed_ += ignoreTimeScale ? engine().time().unscaledDeltaTime : dt;
  const float run = elapsed_ - delay;
  if (run < 0) return;
  // Avoids dividing by zero; a duration of zero or less finishes as soon as time passes the delay.
  const float d = duration > 0 ? duration : 1e-6f;
  float t = run / d;
  if (t >= 1) {
    switch (loop) {
      case TweenLoop::Once:
        apply(1);
        // Cleared before the callback so that onFinished may call play() again; the return keeps
        // this update from writing over the restarted tween.
        playing_ = false;
        if (onFinished) onFinished();
        return;
      case TweenLoop::Loop: t = std::fmod(t, 1.0f); break;
      case TweenLoop::PingPong: {
        // One cycle is there and back: t 1.25 plays as 0.75 and t 2.25 as 0.25.
        const float cycle = std::fmod(t, 2.0f);
        t = cycle <= 1 ? cycle : 2 - cycle;
        break;
      }
    }
  }
  apply(t);
}

int Animator::find(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::resolve() {
  // Again only when the lists were changed after the animator first used them.
  if (resolved_ && resolvedClips_ == clips.size() && resolvedTriggers_ == triggers.size()) return;
  resolved_ = true;
  resolvedClips_ = clips.size();
  resolvedTriggers_ = triggers.size();
  triggerClips_.clear();
  for (const auto& [t, clip] : triggers) triggerClips_.push_back(find(clip));
  // If the clip list shrank, an index past its end is dropped.
  if (current_ >= 0 && static_cast<std::size_t>(current_) >= clips.size()) current_ = -1;
  if (poseClip_ >= 0 && static_cast<std::size_t>(poseClip_) >= clips.size()) poseClip_ = -1;
}

const std::string& Animator::current() const {
  static const std::string none;
  return current_ >= 0 && static_cast<std::size_t>(current_) < clips.size()
             ? clips[static_cast<std::size_t>(current_)].name
             : none;
}

// Runs a clip that rules may read straight away, but only notes a looks-only one. Several of those
// before a draw leave just the last clip and time for pose(), and the engine is asked for the pose
// pass once.
void Animator::sample(int clip, float t) {
  const AnimClip& c = clips[static_cast<std::size_t>(clip)];
  if (!c.sample) return;
  if (!c.onlyLooks) {
    poseClip_ = -1;  // this sample comes after any deferred one
    c.sample(object(), t);
    return;
  }
  poseClip_ = clip;
  poseAt_ = t;
  if (!posing_) {
    posing_ = true;
    engine().poseBeforeDraw(*this);
  }
}

double Animator::clock() const { return ignoreTimeScale ? engine().time().unscaledTime : engine().time().time; }

// Needs a valid current_, which the callers check. For a clip of 2 seconds that went to rest at
// 1.5, 0.75 seconds later at speed 1 the sum 2.25 wraps to 0.25.
float Animator::restingTime() const {
  const AnimClip& c = clips[static_cast<std::size_t>(current_)];
  float t = restT_ + static_cast<float>((clock() - restClock_) * speed);
  if (t >= c.duration) t = c.duration > 0 ? std::fmod(t, c.duration) : 0;
  return t;
}

void Animator::stopResting() {
  if (!clockDriven_) return;
  clockDriven_ = false;
  // Brings t_ up to the clock, so updates carry on from the moment last reached and not from where
  // the rest began.
  if (current_ >= 0 && static_cast<std::size_t>(current_) < clips.size()) t_ = restingTime();
  wakeUpdates();
}

void Animator::onDisable() { stopResting(); }

void Animator::pose() {
  // For a resting clip this only notes the time; the code below then makes the sample, as for any
  // deferred one.
  if (clockDriven_ && current_ >= 0 && static_cast<std::size_t>(current_) < clips.size())
    sample(current_, restingTime());
  if (poseClip_ < 0) return;
  // Emptied before the sample runs, so a clip started from inside it can leave its own deferred
  // sample.
  const int clip = std::exchange(poseClip_, -1);
  if (static_cast<std::size_t>(clip) < clips.size() && clips[static_cast<std::size_t>(clip)].sample)
    clips[static_cast<std::size_t>(clip)].sample(object(), poseAt_);
}

void Animator::setTrigger(std::string_view trigger) {
  resolve();
  for (std::size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].first == trigger) {
      // Keeps the animator's present speed, whereas play() sets the one it is given.
      playClip(triggerClips_[i], speed);
      return;
    }
}

void Animator::play(std::string_view clip, float s) {
  resolve();
  playClip(find(clip), s);
}

// An unknown clip leaves the running one alone, and a speed of 0 counts as 1. The first sample is
// made here, without waiting for the next update.
void Animator::playClip(int clip, float s) {
  if (clip < 0) return;
  stopResting();
  current_ = clip;
  speed = s == 0 ? 1 : s;
  t_ = 0;
  sample(clip, 0);
}

void Animator::onEnable() {
  resolve();
  // A clip still current is left to continue from t_, which onDisable brought up to date.
  if (current_ < 0 && !defaultClip.empty()) playClip(find(defaultClip), speed);
}

void Animator::update(float dt) {
  // Names were resolved when the clip began; a frame only checks the index still holds.
  if (current_ < 0 || static_cast<std::size_t>(current_) >= clips.size()) {
    current_ = -1;
    clockDriven_ = true;  // nothing to play: out of the updates until a clip begins
    restUpdates();
    return;
  }
  const int clip = current_;
  const AnimClip& c = clips[static_cast<std::size_t>(clip)];
  t_ += (ignoreTimeScale ? engine().time().unscaledDeltaTime : dt) * speed;
  if (t_ >= c.duration) {
    if (c.loop) {
      t_ = c.duration > 0 ? std::fmod(t_, c.duration) : 0;
    } else {
      // Samples the exact end, since a frame's step usually overshoots it.
      sample(clip, c.duration);
      // A default clip that does not loop must not follow itself, or it would restart forever; it
      // ends with no clip current.
      if (!defaultClip.empty() && defaultClip != c.name)
        playClip(find(defaultClip), 1);
      else
        current_ = -1;
      return;
    }
  }
  sample(clip, t_);
  // From here the clock alone gives the time: restT_ and restClock_ are taken together as the
  // starting pair, and updates stop until stopResting() wakes them.
  if (c.loop && c.onlyLooks && c.sample) {
    clockDriven_ = true;
    restT_ = t_;
    restClock_ = clock();
    restUpdates();
  }
}

}  // namespace ff
