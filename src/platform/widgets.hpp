#pragma once
// The widget toolkit: sprites, labels, bars, colliders, buttons, tweens and the animator.
// Sizes and positions are in the units of the object's layer (world units or reference pixels).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.hpp"
#include "platform/engine.hpp"
#include "platform/text_layout.hpp"

namespace ff {

// Where a box of the given local size, centred at a local offset of the object, lands on screen.
Box screenBox(const Object& o, Vec2 offset, Vec2 size);
// Reference pixels per local unit of the object's layer, times its world scale.
Vec2 screenScale(const Object& o);

class Sprite : public Component {
 public:
  std::string picture;  // a file name under data/art without extension
  Vec2 size{1, 1};
  Vec2 offset;
  Color tint = colors::white;
  float alpha = 1;
  float fill = 1;  // fill amount 0..1
  FillMode fillMode = FillMode::Horizontal;
  bool flipX = false;
  int depth = 0;

  Sprite() = default;
  Sprite(std::string pic, Vec2 sz, int d = 0) : picture(std::move(pic)), size(sz), depth(d) {}
  bool draws() const override { return true; }
  void draw(DrawList& list) const override;
};

// A filled rectangle (panels, backdrops, plain bars).
class Panel : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  Color color = colors::black;
  int depth = 0;
  Panel() = default;
  Panel(Vec2 sz, Color c, int d = 0) : size(sz), color(c), depth(d) {}
  bool draws() const override { return true; }
  void draw(DrawList& list) const override;
};

// The player's text size, per engine: every label is fitted at its fontSize times the factor, its
// box as tall as its lines at that size, while its floor stays minScale of its own fontSize, so a
// text that fitted at 100 % still fits larger. Read from the store the first time a label asks.
inline constexpr const char* kTextSizeKey = "TEXT_SIZE";  // 0: 100 % (the default), 1: 125 %, 2: 150 %
inline constexpr int kTextSizeSteps = 3;
float textSizeFactor(int step);
int textSizeStep(Engine& engine);
float textScale(Engine& engine);
// Keeps the step in the store and applies it at once: every label refits on its next draw.
void setTextSizeStep(Engine& engine, int step);

// Text with colour markup: "[rrggbb]" starts a colour, "[-]" returns to the previous one; "\n" breaks.
// A label with a box fits its text itself, the same way everywhere: a text too wide is set smaller
// down to the floor (minScale of fontSize), then wrapped onto the box's lines, then shown with its
// numbers abbreviated ("1.23M"), and only then cut with "...". The fit is kept until the text,
// the box, the font or the measures change.
class Label : public Component {
 public:
  std::string text;
  float fontSize = 28;
  Color color = colors::white;
  float alpha = 1;
  Align align = Align::Center;
  float width = 0;        // the box's width in local units; 0: no box, the text is drawn as it is
  int lines = 1;          // how many lines the box holds
  float minScale = 0.7f;  // the floor, as a share of fontSize
  int font = 0;           // font slot, one per language index
  int depth = 10;
  bool shadow = true;
  Vec2 offset;

  Label() = default;
  explicit Label(std::string t, float size = 28, Align a = Align::Center)
      : text(std::move(t)), fontSize(size), align(a) {}
  bool draws() const override { return true; }
  void draw(DrawList& list) const override;
  Label& box(float w, int n = 1) {
    width = w;
    lines = n;
    return *this;
  }
  void setText(std::string t) {
    if (t != text) text = std::move(t);
  }
  // The text as it is drawn, fitted to the box (sizes in local units).
  const TextFit& fitted() const;
  // The box on screen in reference pixels, placed by the alignment: as wide as width, as tall as
  // its lines at fontSize.
  Box boxOnScreen() const;

 private:
  struct FitKey {
    std::string text;
    float fontSize = 0, width = 0, minScale = 0, unit = 0, scale = 0;
    int lines = 0, font = 0;
    const TextMetrics* metrics = nullptr;
    std::uint64_t revision = 0;
  };
  float unit() const;  // reference pixels per local unit, before the object's own scale
  mutable FitKey fitKey_;
  mutable TextFit fit_;
};

// A horizontal bar: background and a foreground filled to value (0..1).
class ProgressBar : public Component {
 public:
  float value = 1;
  Vec2 size{1, 0.15f};
  Vec2 offset;
  std::string backPicture;   // empty: a plain rectangle of backColor
  std::string frontPicture;  // empty: a plain rectangle of frontColor
  Color backColor = Color::rgb(0x202020, 200);
  Color frontColor = Color::rgb(0x3ad13a);
  int depth = 5;
  bool draws() const override { return true; }
  void draw(DrawList& list) const override;
};

// A rectangle that hit tests and contacts see; the object's tag names what was hit.
class Collider : public Component {
 public:
  // Reads and assigns as a bool; turned on, it tells the engine, whose contact scan then looks
  // only at the colliders that ever asked for contacts.
  class ContactSwitch {
   public:
    explicit ContactSwitch(Collider& owner) : owner_(owner) {}
    ContactSwitch(const ContactSwitch&) = delete;
    ContactSwitch& operator=(const ContactSwitch&) = delete;
    ContactSwitch& operator=(bool on) {
      on_ = on;
      if (on) owner_.noteReporter();
      return *this;
    }
    operator bool() const { return on_; }  // NOLINT: a bool on purpose

   private:
    Collider& owner_;
    bool on_ = false;
  };
  Vec2 size{1, 1};
  Vec2 offset;
  int order = 0;  // higher is on top for hit tests
  ContactSwitch reportsContacts{*this};
  Collider() = default;
  explicit Collider(Vec2 sz, int ord = 0) : size(sz), order(ord) {}
  Box worldBox() const;  // in the layer's own space (world units or reference pixels)
  // The same for an object whose world position and scale are already known.
  Box worldBoxAt(Vec2 worldPosition, Vec2 worldScale) const {
    return {worldPosition + offset * worldScale, {std::fabs(size.x * worldScale.x), std::fabs(size.y * worldScale.y)}};
  }

 private:
  friend class Engine;
  void noteReporter();
  bool reporterListed_ = false;  // the engine's contact scan holds it
};

// Pointer feedback for a UI object with a Collider: shrinks while pressed, runs onClick.
class Button : public Component {
 public:
  std::function<void()> onClick;
  float pressedScale = 0.94f;
  void onPointer(PointerEvent e) override;
  void onDisable() override;

 private:
  Vec2 restScale_{1, 1};
  bool pressed_ = false;
};

// A one-line text field over a Label on an object with a Collider: a tap gives it the focus (and
// turns the engine's text entry on), typed text is appended up to maxBytes, erase takes the last
// character off and Enter calls onEnter. Control characters and broken UTF-8 are never kept; the
// label shows the text with a caret while focused, and the hint while empty.
class TextField : public Component {
 public:
  Label* label = nullptr;
  std::string text;
  std::string hint;  // shown dimmed while the text is empty
  std::size_t maxBytes = 255;
  std::function<void()> onEnter;
  std::function<void()> onChange;

  void focus(bool on);
  bool focused() const { return focused_; }
  void setValue(std::string value);
  void onPointer(PointerEvent e) override;
  void onDisable() override;
  void onDestroy() override;
  void update(float dt) override;
  // Appends what may be kept of typed UTF-8: whole characters, no control characters, up to maxBytes.
  void type(std::string_view utf8);
  void erase(int characters);

 private:
  void show();
  bool focused_ = false;
  float blink_ = 0;
};

enum class TweenTarget { Position, Scale, Alpha };
enum class TweenLoop { Once, Loop, PingPong };

class Tween : public Component {
 public:
  TweenTarget target = TweenTarget::Position;
  Vec2 from, to;  // alpha uses x
  float duration = 1;
  float delay = 0;
  TweenLoop loop = TweenLoop::Once;
  bool ignoreTimeScale = false;
  bool playOnEnable = true;
  bool easeOut = false;
  std::function<void()> onFinished;

  Tween() = default;
  Tween(TweenTarget t, Vec2 f, Vec2 e, float dur) : target(t), from(f), to(e), duration(dur) {}
  void play();
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }
  void onEnable() override;
  void update(float dt) override;

 private:
  void apply(float t);
  float elapsed_ = 0;
  bool playing_ = false;
};

// Named clips that sample the object over time; triggers map to clips.
struct AnimClip {
  std::string name;
  float duration = 1;
  bool loop = false;
  std::function<void(Object&, float t)> sample;  // t in seconds since the clip began
  // The clip changes only how things look (nothing the rules or taps read): it is sampled when a
  // frame is drawn, at the time the animator has reached then, and not at all when nothing is.
  bool onlyLooks = false;
};

// Clip and trigger names are resolved to clips once; a frame compares no names. A looping clip
// that only changes looks leaves the frame's updates: its time is read off the clock when a frame
// is drawn.
class Animator : public Component {
 public:
  std::vector<AnimClip> clips;
  std::vector<std::pair<std::string, std::string>> triggers;  // trigger name -> clip name
  std::string defaultClip;
  float speed = 1;
  bool ignoreTimeScale = false;

  void setTrigger(std::string_view trigger);
  void play(std::string_view clip, float speed = 1);
  const std::string& current() const;
  void onEnable() override;
  void onDisable() override;
  void update(float dt) override;
  void pose() override;

 private:
  double clock() const;
  float restingTime() const;  // the clip's time now, while resting
  void stopResting();
  int find(std::string_view name) const;
  void resolve();
  void playClip(int clip, float speed);
  void sample(int clip, float t);
  int current_ = -1;               // index into clips, -1: none
  std::vector<int> triggerClips_;  // per trigger, its clip (-1: none)
  std::size_t resolvedClips_ = 0, resolvedTriggers_ = 0;
  bool resolved_ = false;
  float t_ = 0;
  int poseClip_ = -1;  // a looks-only sample not made yet: which clip, at what time
  float poseAt_ = 0;
  bool posing_ = false;       // known to the engine's pose pass
  bool clockDriven_ = false;  // out of the updates: the time is restT_ plus the clock since restClock_
  float restT_ = 0;
  double restClock_ = 0;
};

}  // namespace ff
