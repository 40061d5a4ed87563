/*
 * Turns a list of draw items into pixels on an SDL renderer, touching just the parts of the target
 * that changed. Each frame first places the items: textures are looked up, reference units become
 * target pixels, and a hash records what each one will look like. The damage grid takes the
 * covered areas and hashes and returns the rectangles to redraw. Each of these is cleared and the
 * overlapping items are drawn in list order, by the in-memory blitter where it can and by SDL
 * otherwise. Text measuring shares the viewport scale and style conversion with drawing, so the
 * two agree.
 */
#include "platform/sdl/renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/sdl/blit.hpp"
#include "platform/sdl/damage.hpp"
#include "platform/sdl/pictures.hpp"
#include "platform/sdl/sdl_common.hpp"
#include "platform/sdl/text.hpp"
#include "platform/sdl/turned.hpp"

namespace ff::sdl {

// Takes the smaller of the two ratios so the whole reference area fits, and centres it. With a
// reference of 100 x 50 and a target of 300 x 100 the ratios are 3 and 2, so the scale is 2, x is
// (300 - 200) / 2 = 50 and y is 0. The lower limit keeps the scale above zero, because text sizes
// are later divided by it.
Viewport Viewport::fit(int targetWidth, int targetHeight) {
  Viewport v;
  v.width = targetWidth;
  v.height = targetHeight;
  v.scale = std::max(
      1e-4f, std::min(static_cast<float>(targetWidth) / kRefWidth, static_cast<float>(targetHeight) / kRefHeight));
  // Whole-pixel offsets keep upright pictures and texts on the pixel grid.
  v.x = std::round((static_cast<float>(targetWidth) - kRefWidth * v.scale) * 0.5f);
  v.y = std::round((static_cast<float>(targetHeight) - kRefHeight * v.scale) * 0.5f);
  return v;
}

namespace {

// A PNG of the surface in memory: SDL_image writes it through a stream that appends to `out`.
bool encodePng(SDL_Surface* surface, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  struct Sink {
    std::string* bytes;
    std::size_t pos;
  } sink{&out, 0};
  // The unknown type leaves the stream's data pointer to us. It points at a local, so the stream
  // has to be closed before this function returns.
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<Sink*>(c->hidden.unknown.data1)->bytes->size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    Sink& k = *static_cast<Sink*>(c->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(k.pos)
                                                : static_cast<Sint64>(k.bytes->size());
    // A seek to before the start fails and leaves the position alone. One past the end is
    // accepted, and the next write fills the gap with zeros through resize.
    if (base + offset < 0) return -1;
    k.pos = static_cast<std::size_t>(base + offset);
    return base + offset;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t num) -> size_t {
    Sink& k = *static_cast<Sink*>(c->hidden.unknown.data1);
    const std::size_t n = size * num;
    // Grows only when the write passes the end, so going back to overwrite earlier bytes keeps the
    // rest. With 10 bytes held, writing 4 at position 8 makes 12.
    if (k.bytes->size() < k.pos + n) k.bytes->resize(k.pos + n);
    std::memcpy(k.bytes->data() + k.pos, data, n);
    k.pos += n;
    // SDL expects the number of objects written, not of bytes.
    return num;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  // The last argument makes SDL_image close the stream, which runs the close callback above and
  // frees it, so it must not be freed again here.
  return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

// Destroys the renderer before the surface, since a software renderer draws into that surface
// until it is gone. The target is null when the renderer draws to a window.
struct Owned {
  SDL_Renderer* renderer;
  SDL_Surface* target;
  ~Owned() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
  }
};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int toPixels(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

// One item made ready to draw: its texture found, its rectangles in target pixels, the pixels it
// may touch, and a hash of everything that decides those pixels.
struct Placed {
  // Skip is the default, so a place function can return early at any point before it sets op and
  // the item is left out.
  enum class Op : std::uint8_t { Skip, Fill, Copy, CopyEx, Radial, Text } op = Op::Skip;
  // Points into the draw list handed to render, so it holds only for that frame; tex and shadowTex
  // likewise point into the caches.
  const DrawItem* item = nullptr;
  Drawable* tex = nullptr;
  Drawable* shadowTex = nullptr;  // a text's baked shadow
  SDL_FRect dst{};
  SDL_Rect src{};
  bool hasSrc = false;
  SDL_FPoint pivot{};
  bool hasPivot = false;
  double angle = 0;
  SDL_Rect textDst{};
  int shadowOffset = 0;  // 0: no shadow
  bool opaque = false;   // a picture that hides everything under it: copied, not blended
  bool tinted = false;   // the item's colour and alpha are already in the texture
  int draws = 0;         // a turned picture: how many of this frame's changed rectangles it overlaps
  // Must contain every pixel the item can change: damage is tracked by it, and an item is drawn
  // only where it overlaps a redrawn rectangle.
  PixelRect bounds;
  std::uint64_t signature = 0;
};

namespace {
// The float's exact bit pattern in the low 32 bits, so the slightest change alters a hash and two
// values can be packed into one 64-bit word.
std::uint64_t bitsOf(float v) {
  std::uint32_t b = 0;
  static_assert(sizeof b == sizeof v);
  std::memcpy(&b, &v, sizeof b);
  return b;
}
// Uses only the low 32 bits; callers put flags such as the mirror and shadow bits above them.
std::uint64_t colourBits(Color c) {
  return static_cast<std::uint64_t>(c.r) | static_cast<std::uint64_t>(c.g) << 8 |
         static_cast<std::uint64_t>(c.b) << 16 | static_cast<std::uint64_t>(c.a) << 24;
}
std::uint64_t rectBits(const SDL_FRect& r) {
  return mixHash(mixHash(mixHash(bitsOf(r.x), bitsOf(r.y)), bitsOf(r.w)), bitsOf(r.h));
}
// The whole pixels a float rectangle may touch, one pixel of margin for rounding.
PixelRect coverOf(float x0, float y0, float x1, float y1) {
  // From 10 to 20 this gives a start of 9 and a width of 20 + 1 - 9 = 12: pixels 9 to 20, one more
  // on each side than the ten covered.
  const int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
  return {ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix, static_cast<int>(std::ceil(y1)) + 1 - iy};
}
// The pixels of a w x h rectangle turned by angle degrees about (cx, cy).
PixelRect turnedCover(float cx, float cy, float w, float h, double angle) {
  // Projects both sides onto each axis to get the half extents of the upright box around the
  // turned one. The absolute cosine and sine make it hold in every quadrant: 100 x 20 turned by 90
  // degrees gives half extents of 10 and 50.
  const double a = angle * M_PI / 180.0;
  const float c = static_cast<float>(std::fabs(std::cos(a))), s = static_cast<float>(std::fabs(std::sin(a)));
  const float hw = (w * c + h * s) * 0.5f, hh = (w * s + h * c) * 0.5f;
  return coverOf(cx - hw, cy - hh, cx + hw, cy + hh);
}
SDL_Rect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// The pixels of a 32-bit surface whose colours sit where ARGB8888 has them; none for any other.
blit::Pixels pixelsOf(SDL_Surface* s) {
  if (!s || !s->pixels || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00FF0000 ||
      s->format->Gmask != 0x0000FF00 || s->format->Bmask != 0x000000FF)
    return {};
  // SDL's pitch is in bytes, the blitter's in pixels, hence the division by 4.
  return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}
// Unlike the overload above, this tests neither for null nor for the format, so callers check the
// surface first.
blit::ConstPixels pixelsOf(const SurfacePtr& s) {
  return {static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
}
}  // namespace

struct SdlRenderer::Impl {
  Owned owned;  // first, so it outlives every texture below
  TtfLibrary ttf;
  FontSet fonts;
  // A software renderer's target is memory our blitter draws into; SDL then draws only what our
  // blitter does not (turned and radial pictures), flushed at once so the two keep their order.
  bool inMemory = false;
  // Stays declared after fonts and inMemory: members are built in this order, and the two caches
  // take those values in their constructors.
  PictureCache pictures;
  TextCache texts;
  TurnedCache turned;
  std::vector<std::uint32_t> turnRow;  // one row of a picture turned by our blitter
  // Has to match the current output size whenever sizes are converted; the public methods that
  // draw or lay out items refresh it first.
  Viewport vp;
  // At most 7 are used: the centre, twelve o'clock, four corners and the end point.
  std::array<SDL_Vertex, 8> fan{};
  Redraw redraw = Redraw::Changed;
  TexturePtr canvas;  // Redraw::Canvas: the kept frame, copied to the screen each time
  int canvasWidth = 0, canvasHeight = 0;
  DamageGrid damage;
  // Kept between frames to reuse its memory, which is why place resets each entry.
  std::vector<Placed> placed;
  std::uint64_t drawnPixels = 0;
  std::uint64_t frames = 0;
  // Points at the empty list until the first frame, so lastRedrawn always has something to return.
  const std::vector<PixelRect>* redrawn = &none;
  static inline const std::vector<PixelRect> none;

  blit::Pixels target;  // this frame's, while a frame is drawn in memory

  Impl(SDL_Renderer* r, SDL_Surface* t, const std::filesystem::path& dataDir, const FontFamilies& families)
      : owned{r, t},
        fonts(families),
        inMemory(drawsInMemory(r)),
        pictures(r, dataDir / "art", inMemory),
        texts(r, fonts, inMemory) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    vp = Viewport::fit(w, h);
  }

  SDL_Renderer* r() const { return owned.renderer; }

  // Drawing, measuring and textTexture all build their style here, which keeps measured sizes
  // equal to drawn ones.
  TextStyle styleFor(const DrawItem& d) const {
    TextStyle s;
    s.slot = d.font;
    s.pixelSize = toPixels(d.fontSize * vp.scale);
    s.color = d.color;
    // Zero stands for no wrap width. A positive width that would round to 0 is raised to 1, so
    // that a tiny scale does not switch wrapping off.
    s.wrapPixels = d.wrapWidth > 0 ? std::max(1, toPixels(d.wrapWidth * vp.scale)) : 0;
    s.align = d.align;
    s.shadow = d.shadow && d.kind == DrawItem::Kind::Text;
    return s;
  }

  // Rectangles keep their fractional position and size; an empty or fully transparent one stays
  // Skip.
  void placeRect(const DrawItem& d, Placed& p) const {
    const Vec2 c = vp.toTarget(d.box.center);
    const float w = d.box.size.x * vp.scale, h = d.box.size.y * vp.scale;
    if (w <= 0 || h <= 0 || d.color.a == 0) return;
    p.op = Placed::Op::Fill;
    p.dst = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    p.bounds = coverOf(p.dst.x, p.dst.y, p.dst.x + w, p.dst.y + h);
    // The leading 1 keeps rectangles apart from pictures (2) and texts (3) whose other values
    // happen to match.
    p.signature = mixHash(mixHash(1, colourBits(d.color)), rectBits(p.dst));
  }

  void placePicture(const DrawItem& d, Placed& p) {
    if (!d.name || d.fill <= 0 || d.color.a == 0) return;
    // The picture is asked for at the whole-pixel size it will cover, so drawing it needs no
    // scaling.
    const int tw = toPixels(d.box.size.x * vp.scale), th = toPixels(d.box.size.y * vp.scale);
    // A radial fill maps the picture by hand, mirrored or not; everything else gets a mirrored texture.
    const bool radial = d.fill < 1 && d.fillMode == FillMode::Radial;
    // Packs the colour as 0xAARRGGBB: red 255 at alpha 128 gives 0x80FF0000.
    const std::uint32_t tint = static_cast<std::uint32_t>(d.color.a) << 24 |
                               static_cast<std::uint32_t>(d.color.r) << 16 |
                               static_cast<std::uint32_t>(d.color.g) << 8 | d.color.b;
    // A radial fill gets the plain picture, because drawRadial puts the colour in its vertices and
    // mirrors the texture coordinates itself.
    Drawable* tex = pictures.get(*d.name, tw, th, d.flipX && !radial, radial ? PictureCache::kNoTint : tint);
    if (!tex) return;
    // Both flags describe the latest get call, so they are read before the cache is asked for
    // anything else.
    p.tinted = pictures.lastTinted();
    // An opaque texture alone is not enough: an alpha that is not baked in is applied while
    // drawing and needs blending.
    p.opaque = pictures.lastOpaque() && d.color.a == 255;
    const Vec2 c = vp.toTarget(d.box.center);
    float x0 = c.x - static_cast<float>(tw) * 0.5f, y0 = c.y - static_cast<float>(th) * 0.5f;
    // An odd size round a whole centre starts on a half pixel: centre 100 and width 5 give 97.5,
    // rounded to 98. Turned pictures keep the fraction.
    if (d.rotation == 0) {
      x0 = std::round(x0);
      y0 = std::round(y0);
    }
    const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
    p.tex = tex;
    // Positive rotation turns counterclockwise on screen, as in the y-up world; SDL turns clockwise.
    p.angle = -static_cast<double>(d.rotation);
    // Covers the whole picture even when it is partly filled. A partial strip turns about the
    // whole picture's middle, so it stays within this area.
    p.bounds =
        p.angle == 0 ? coverOf(x0, y0, x0 + fw, y0 + fh) : turnedCover(x0 + fw * 0.5f, y0 + fh * 0.5f, fw, fh, p.angle);
    p.op = p.angle == 0 ? Placed::Op::Copy : Placed::Op::CopyEx;
    if (d.fill >= 1) {
      p.dst = {x0, y0, fw, fh};
    } else {
      switch (d.fillMode) {
        case FillMode::Horizontal: {
          // Shows the left part: a width of 200 filled to 0.25 gives a strip of 50. The texture is
          // already mirrored when asked, so the fill starts at the left either way.
          const int sw = toPixels(fw * d.fill);
          // op was set to a copy above, so a strip that rounds to nothing has to put it back to
          // Skip.
          if (sw <= 0) return void(p.op = Placed::Op::Skip);
          p.src = {0, 0, sw, th};
          p.dst = {x0, y0, static_cast<float>(sw), fh};
          // The pivot is relative to the strip's corner but marks the whole picture's middle, so a
          // partly filled picture turns in place.
          p.pivot = {fw * 0.5f, fh * 0.5f};
          break;
        }
        case FillMode::Vertical: {
          // Keeps the bottom part, so the picture fills upwards. With a height of 100 and a fill
          // of 0.3 the strip is 30 high, starts at row 70 and is drawn 70 lower; its pivot y is 50
          // - 70 = -20, above the strip.
          const int sh = toPixels(fh * d.fill);
          if (sh <= 0) return void(p.op = Placed::Op::Skip);
          p.src = {0, th - sh, tw, sh};
          p.dst = {x0, y0 + static_cast<float>(th - sh), fw, static_cast<float>(sh)};
          p.pivot = {fw * 0.5f, fh * 0.5f - static_cast<float>(th - sh)};
          break;
        }
        case FillMode::Radial:
          // Replaces the copy chosen above whether the item is turned or not; drawRadial applies
          // the rotation itself.
          p.op = Placed::Op::Radial;
          p.dst = {x0, y0, fw, fh};
          break;
      }
      p.hasSrc = p.hasPivot = p.op != Placed::Op::Radial;
    }
    std::uint64_t h =
        mixHash(mixHash(2, hashText(*d.name)), static_cast<std::uint64_t>(tw) << 32 | static_cast<std::uint32_t>(th));
    // Whether the tint is baked in counts too, so an item moving from modulation to a baked
    // texture is seen as changed.
    h = mixHash(h, colourBits(d.color) | static_cast<std::uint64_t>(d.flipX) << 32 |
                       static_cast<std::uint64_t>(d.fillMode) << 33 | static_cast<std::uint64_t>(p.tinted) << 40);
    h = mixHash(mixHash(h, bitsOf(d.fill) << 32 | bitsOf(d.rotation)), rectBits(p.dst));
    p.signature = h;
  }

  // The box centre serves as an anchor and the box size is not used. With the anchor at x = 100
  // and a text 40 wide, the left edge is at 100 for left alignment, 60 for right and 80 for
  // centred. Vertically the block is always centred on the anchor.
  void placeText(const DrawItem& d, Placed& p) {
    if (!d.name || d.color.a == 0) return;
    const TextStyle style = styleFor(d);
    if (style.pixelSize < 1) return;
    TextBlock& block = texts.get(*d.name, style);
    if (!block.texture) return;
    const Vec2 c = vp.toTarget(d.box.center);
    const float left = d.align == Align::Left    ? c.x
                       : d.align == Align::Right ? c.x - static_cast<float>(block.width)
                                                 : c.x - static_cast<float>(block.width) * 0.5f;
    p.op = Placed::Op::Text;
    // Only pointers are kept, so the cached block has to survive until this frame has been drawn.
    p.tex = &block.texture;
    p.shadowTex = block.shadow ? &block.shadow : nullptr;
    p.textDst = {toPixels(left), toPixels(c.y - static_cast<float>(block.height) * 0.5f), block.width, block.height};
    p.bounds = {p.textDst.x, p.textDst.y, p.textDst.w, p.textDst.h};
    if (d.shadow) {
      // At least one pixel, since 0 means no shadow. The shadow lies to the right and below, so
      // the bounds grow on those sides only.
      p.shadowOffset = std::max(1, toPixels(2 * vp.scale));
      p.bounds.w += p.shadowOffset;
      p.bounds.h += p.shadowOffset;
    }
    std::uint64_t h =
        mixHash(mixHash(3, hashText(*d.name)), colourBits(d.color) | static_cast<std::uint64_t>(d.shadow) << 32);
    h = mixHash(h, static_cast<std::uint64_t>(style.slot) << 48 | static_cast<std::uint64_t>(style.pixelSize) << 32 |
                       static_cast<std::uint64_t>(style.wrapPixels) << 8 | static_cast<std::uint64_t>(style.align));
    // The cast to 32 bits comes first: a negative x widened directly would carry its sign bits
    // along.
    h = mixHash(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.textDst.x)) << 32 |
                       static_cast<std::uint32_t>(p.textDst.y));
    p.signature = mixHash(h, static_cast<std::uint64_t>(block.width) << 32 | static_cast<std::uint32_t>(block.height));
  }

  void place(const DrawItem& d, Placed& p) {
    // The entry may still hold last frame's values, and the place functions set only what they
    // need.
    p = Placed{};
    p.item = &d;
    switch (d.kind) {
      case DrawItem::Kind::Rect: placeRect(d, p); break;
      case DrawItem::Kind::Picture: placePicture(d, p); break;
      case DrawItem::Kind::Text: placeText(d, p); break;
    }
  }

  // A picture's colour and alpha, unless they are baked into its texture already.
  static blit::Mod modOf(const Placed& p) {
    const Color c = p.tinted ? colors::white : p.item->color;
    return {c.r, c.g, c.b, c.a};
  }
  // Textures are shared between items and SDL keeps the last modulation on them, so it is set
  // before each copy.
  static void modulate(SDL_Texture* tex, const Placed& p) {
    const blit::Mod m = modOf(p);
    SDL_SetTextureColorMod(tex, m.r, m.g, m.b);
    SDL_SetTextureAlphaMod(tex, m.a);
  }

  // The surface given at construction, or else the window's own. Null makes render leave the frame
  // to SDL.
  SDL_Surface* targetSurface() const {
    if (owned.target) return owned.target;
    SDL_Window* w = SDL_RenderGetWindow(r());
    return w ? SDL_GetWindowSurface(w) : nullptr;
  }

  // Draws p within clip with our blitter; false for what SDL must draw.
  bool blitted(const Placed& p, const PixelRect& clip) {
    const DrawItem& d = *p.item;
    switch (p.op) {
      case Placed::Op::Fill:
        // An opaque fill is written straight over what is there; only a translucent one is
        // blended.
        blit::fill(target, blit::fillCover(p.dst.x, p.dst.y, p.dst.w, p.dst.h), clip, d.color, d.color.a != 255);
        return true;
      case Placed::Op::Copy: {
        const SurfacePtr& px = p.tex->pixels;
        if (!px) return false;
        const PixelRect from = p.hasSrc ? PixelRect{p.src.x, p.src.y, p.src.w, p.src.h} : PixelRect{0, 0, px->w, px->h};
        // SDL's renderer takes the whole pixels of the place, as here; a scaled copy is left to it.
        if (from.w != static_cast<int>(p.dst.w) || from.h != static_cast<int>(p.dst.h)) return false;
        // The place of an upright picture was rounded to whole pixels, so these casts lose
        // nothing.
        blit::draw(pixelsOf(px), from, target, static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), clip, !p.opaque,
                   modOf(p));
        return true;
      }
      case Placed::Op::CopyEx: {
        const SurfacePtr& px = p.tex->pixels;
        if (!px) return false;
        // SDL's own turn, kept, blended as SDL blends it: the place cut toward zero, the pivot
        // the place's middle unless given.
        const SDL_Rect from = p.hasSrc ? p.src : SDL_Rect{0, 0, px->w, px->h};
        const SDL_FPoint pivot = p.hasPivot ? p.pivot : SDL_FPoint{p.dst.w / 2.0f, p.dst.h / 2.0f};
        // A whole picture at its own size, as effects are: turned by our blitter as SDL turns it,
        // only within the clip, every time, with nothing kept.
        if (!p.hasSrc && px->w == static_cast<int>(p.dst.w) && px->h == static_cast<int>(p.dst.h) &&
            blit::drawTurned(pixelsOf(px), target, static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), p.angle,
                             pivot.x, pivot.y, clip, modOf(p), turnRow))
          return true;
        // Reached by partly filled pictures and by turns the direct path declines. The number of
        // redrawn rectangles the item overlaps goes along as p.draws.
        const TurnedCache::Turned* t = turned.get(*p.tex, from, static_cast<int>(p.dst.w), static_cast<int>(p.dst.h),
                                                  p.angle, pivot, true, p.draws);
        if (!t) return false;
        // An entry without pixels has nothing to show and still counts as drawn, so SDL is not
        // asked. Otherwise dx and dy shift the turned pixels from the unturned corner.
        if (t->pixels)
          blit::draw(pixelsOf(t->pixels), {0, 0, t->pixels->w, t->pixels->h}, target, static_cast<int>(p.dst.x) + t->dx,
                     static_cast<int>(p.dst.y) + t->dy, clip, true, modOf(p));
        return true;
      }
      case Placed::Op::Text: {
        const SurfacePtr& px = p.tex->pixels;
        if (!px) return false;
        const PixelRect whole{0, 0, px->w, px->h};
        // Goes first so the text lands on top. A baked shadow needs only the item's alpha; without
        // one the text's own pixels are drawn black, at an alpha of colour alpha times
        // kShadowAlpha / 255.
        if (p.shadowOffset > 0) {
          const int x = p.textDst.x + p.shadowOffset, y = p.textDst.y + p.shadowOffset;
          if (p.shadowTex && p.shadowTex->pixels)
            blit::draw(pixelsOf(p.shadowTex->pixels), whole, target, x, y, clip, true, {255, 255, 255, d.color.a});
          else
            blit::draw(pixelsOf(px), whole, target, x, y, clip, true,
                       {0, 0, 0, static_cast<std::uint8_t>(d.color.a * kShadowAlpha / 255)});
        }
        // The colour went into the text's style, so the modulation is white and carries only the
        // alpha.
        blit::draw(pixelsOf(px), whole, target, p.textDst.x, p.textDst.y, clip, true, {255, 255, 255, d.color.a});
        return true;
      }
      default: return false;
    }
  }

  // The blitter gets the clip as an argument; SDL relies on the clip rectangle that render has set
  // to the same area.
  void issue(const Placed& p, const PixelRect& clip) {
    if (!target.data) return issueSdl(p);
    if (blitted(p, clip)) return;
    issueSdl(p);
    SDL_RenderFlush(r());
  }

  void issueSdl(const Placed& p) {
    const DrawItem& d = *p.item;
    SDL_Texture* tex = p.tex ? textureOf(r(), *p.tex, p.op != Placed::Op::Text) : nullptr;
    // An item whose texture cannot be made is left out and the rest of the frame goes on.
    if (p.tex && !tex) return;
    switch (p.op) {
      case Placed::Op::Skip: break;
      case Placed::Op::Fill:
        SDL_SetRenderDrawBlendMode(r(), d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r(), d.color.r, d.color.g, d.color.b, d.color.a);
        SDL_RenderFillRectF(r(), &p.dst);
        break;
      case Placed::Op::Copy:
        SDL_SetTextureBlendMode(tex, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        modulate(tex, p);
        SDL_RenderCopyF(r(), tex, p.hasSrc ? &p.src : nullptr, &p.dst);
        break;
      case Placed::Op::CopyEx:
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        modulate(tex, p);
        // Without a pivot SDL turns about the middle of the destination, the same point blitted
        // works out for itself.
        SDL_RenderCopyExF(r(), tex, p.hasSrc ? &p.src : nullptr, &p.dst, p.angle, p.hasPivot ? &p.pivot : nullptr,
                          SDL_FLIP_NONE);
        break;
      case Placed::Op::Radial:
        drawRadial(d, tex, {p.dst.x + p.dst.w * 0.5f, p.dst.y + p.dst.h * 0.5f}, p.dst.w, p.dst.h);
        break;
      case Placed::Op::Text: {
        SDL_Texture* shadow = p.shadowTex ? textureOf(r(), *p.shadowTex, false) : nullptr;
        if (p.shadowOffset > 0) {
          const SDL_Rect at{p.textDst.x + p.shadowOffset, p.textDst.y + p.shadowOffset, p.textDst.w, p.textDst.h};
          if (shadow) {
            SDL_SetTextureAlphaMod(shadow, d.color.a);
            SDL_RenderCopy(r(), shadow, nullptr, &at);
          } else {
            SDL_SetTextureColorMod(tex, 0, 0, 0);
            SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(d.color.a * kShadowAlpha / 255));
            SDL_RenderCopy(r(), tex, nullptr, &at);
          }
        }
        // Undoes the black left by the fallback shadow, which is drawn with this same texture.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, d.color.a);
        SDL_RenderCopy(r(), tex, nullptr, &p.textDst);
        break;
      }
    }
  }

  // A clockwise sector from twelve o'clock: a fan from the centre through the corners it passes.
  void drawRadial(const DrawItem& d, SDL_Texture* tex, Vec2 centre, float w, float h) {
    // Takes the rotation unnegated: the formula in add already turns counterclockwise with y
    // pointing down. At 90 degrees the top point moves to the left.
    const float phi = d.rotation * static_cast<float>(M_PI / 180.0);
    const float cs = std::cos(phi), sn = std::sin(phi);
    const SDL_Color colour{d.color.r, d.color.g, d.color.b, d.color.a};
    int n = 0;
    // nx and ny run from -1 to 1 across the picture, with -1 at the top and left. Mirroring
    // changes only the texture coordinate, so the sector still opens clockwise.
    auto add = [&](float nx, float ny) {
      const float dx = nx * w * 0.5f, dy = ny * h * 0.5f;
      const float u = (nx + 1) * 0.5f;
      fan[static_cast<std::size_t>(n++)] = SDL_Vertex{
          {centre.x + dx * cs + dy * sn, centre.y - dx * sn + dy * cs}, colour, {d.flipX ? 1 - u : u, (ny + 1) * 0.5f}};
    };
    add(0, 0);
    add(0, -1);
    // Below 360, since only a fill under 1 is drawn radially. Angles are those of a square
    // stretched to the picture, so 45 degrees meets the corner whatever the proportions.
    const float end = d.fill * 360.0f;
    static constexpr std::array<std::array<float, 3>, 4> corners{
        {{45, 1, -1}, {135, 1, 1}, {225, -1, 1}, {315, -1, -1}}};
    for (const auto& k : corners)
      if (k[0] < end) add(k[1], k[2]);
    const float t = end * static_cast<float>(M_PI / 180.0);
    const float ex = std::sin(t), ey = -std::cos(t);
    // Dividing by the larger component pushes the end point out to the border. It is never below
    // about 0.7, so there is no division by zero. A fill of 0.25 ends at 90 degrees: the 45 degree
    // corner is passed and the last point is (1, 0), the middle of the right side.
    const float m = std::max(std::fabs(ex), std::fabs(ey));
    add(ex / m, ey / m);
    std::array<int, 18> indices{};
    int count = 0;
    // Joins the centre with each neighbouring pair of border points: 4 vertices give the triangles
    // 0 1 2 and 0 2 3. The most, 7 vertices, makes 5 triangles and 15 indices, within the array's
    // 18.
    for (int i = 1; i + 1 < n; ++i) {
      indices[static_cast<std::size_t>(count++)] = 0;
      indices[static_cast<std::size_t>(count++)] = i;
      indices[static_cast<std::size_t>(count++)] = i + 1;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(r(), tex, fan.data(), n, indices.data(), count);
  }

  // Redraw::Canvas draws into a texture the size of the screen; false when there is none to be had.
  bool useCanvas() {
    // The target is set again each frame because render switches back to the screen at the end.
    if (canvas && canvasWidth == vp.width && canvasHeight == vp.height)
      return SDL_SetRenderTarget(r(), canvas.get()) == 0;
    canvas.reset(SDL_CreateTexture(r(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vp.width, vp.height));
    if (!canvas) {
      log::warn("no texture to keep frames in (", SDL_GetError(), "); every frame is drawn whole");
      // The change is lasting, so later frames do not try again.
      redraw = Redraw::Whole;
      return false;
    }
    canvasWidth = vp.width;
    canvasHeight = vp.height;
    SDL_SetTextureBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
    // A new texture holds no earlier frame to build on, so all of it has to be drawn.
    damage.invalidate();
    return SDL_SetRenderTarget(r(), canvas.get()) == 0;
  }

  void render(const DrawList& list, Color clear) {
    // Comes before any picture is placed, so this frame's requests are counted under the new
    // frame.
    pictures.nextFrame();
    turned.nextFrame();
    const SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), toPixels(kRefWidth * vp.scale),
                        toPixels(kRefHeight * vp.scale)};
    const bool bars = area.x > 0 || area.y > 0 || area.w < vp.width || area.h < vp.height;
    // Decided before the test for Whole below, so a canvas that cannot be made already forces a
    // full redraw in this frame.
    const bool onCanvas = redraw == Redraw::Canvas && useCanvas();
    if (redraw == Redraw::Whole) damage.invalidate();

    placed.resize(list.items.size());
    damage.begin(vp.width, vp.height);
    // The background (bars and clear colour) is the first thing over every tile.
    damage.add({0, 0, vp.width, vp.height},
               mixHash(mixHash(colourBits(clear), static_cast<std::uint64_t>(static_cast<std::uint32_t>(area.x)) << 32 |
                                                      static_cast<std::uint32_t>(area.y)),
                       static_cast<std::uint64_t>(static_cast<std::uint32_t>(area.w)) << 32 |
                           static_cast<std::uint32_t>(area.h)));
    const PixelRect areaRect{area.x, area.y, area.w, area.h};
    // All items are placed before anything is drawn, because the damage depends on the complete
    // list. They are added in list order, which is also the drawing order.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      Placed& p = placed[i];
      place(list.items[i], p);
      if (p.op == Placed::Op::Skip) continue;
      p.bounds = p.bounds.intersect(areaRect);  // nothing spills into the letterbox bars
      if (p.bounds.empty())
        p.op = Placed::Op::Skip;
      else
        damage.add(p.bounds, p.signature);
    }
    ++frames;
    redrawn = &damage.finish();
    // A canvas is a texture rather than the target's memory, so SDL draws those frames. With
    // nothing to redraw the surface is not fetched at all.
    SDL_Surface* surface = inMemory && !onCanvas && !redrawn->empty() ? targetSurface() : nullptr;
    const bool locked = surface && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    // If the surface needs a lock and does not get it, the target stays empty and SDL draws the
    // frame instead.
    target = surface && (!SDL_MUSTLOCK(surface) || locked) ? pixelsOf(surface) : blit::Pixels{};
    if (target.data)
      for (Placed& p : placed)
        if (p.op == Placed::Op::CopyEx)
          p.draws = static_cast<int>(std::count_if(redrawn->begin(), redrawn->end(),
                                                   [&](const PixelRect& r) { return p.bounds.overlaps(r); }));
    // Every rectangle walks the whole list again, so stacking order holds inside each. An item
    // lying across two of them is drawn twice, cut to one each time.
    for (const PixelRect& dirty : *redrawn) {
      drawnPixels += static_cast<std::uint64_t>(dirty.w) * static_cast<std::uint64_t>(dirty.h);
      const PixelRect inside = dirty.intersect(areaRect);
      if (target.data) {
        // Black covers the whole rectangle first and the clear colour then covers the part inside
        // the picture area; a rectangle lying wholly in the bars is finished after the black.
        if (bars) blit::fill(target, dirty, dirty, colors::black, false);
        if (inside.empty()) continue;
        // The alpha is forced to 255, so the background is opaque whatever alpha the clear colour
        // has.
        blit::fill(target, inside, inside, Color{clear.r, clear.g, clear.b, 255}, false);
      } else {
        const SDL_Rect clip = toSdl(dirty);
        SDL_RenderSetClipRect(r(), &clip);
        SDL_SetRenderDrawBlendMode(r(), SDL_BLENDMODE_NONE);
        if (bars) {
          SDL_SetRenderDrawColor(r(), 0, 0, 0, 255);
          SDL_RenderFillRect(r(), &clip);
        }
        if (inside.empty()) continue;
        const SDL_Rect in = toSdl(inside);
        SDL_SetRenderDrawColor(r(), clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(r(), &in);
      }
      const SDL_Rect in = toSdl(inside);
      // Set even when our blitter draws, because issue may hand single items to SDL.
      SDL_RenderSetClipRect(r(), &in);
      for (const Placed& p : placed)
        if (p.op != Placed::Op::Skip && p.bounds.overlaps(inside)) issue(p, inside);
    }
    if (locked) SDL_UnlockSurface(surface);
    // The pixel pointer must not be used after the unlock, and the surface may be another one next
    // frame.
    target = {};
    SDL_RenderSetClipRect(r(), nullptr);
    if (onCanvas) {
      SDL_SetRenderTarget(r(), nullptr);
      // The canvas holds the complete frame, so it is copied whole even when nothing in it
      // changed.
      SDL_RenderCopy(r(), canvas.get(), nullptr, nullptr);
    }
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const std::filesystem::path& dataDir,
                         const FontFamilies& families, Redraw redraw)
    // When a font is missing, Impl's first member has already taken the renderer and frees it.
    : impl_(std::make_unique<Impl>(renderer, target, dataDir, families)) {
  impl_->vp = viewport();
  impl_->redraw = redraw;
}

SdlRenderer::~SdlRenderer() = default;

// Asks for the output size each time, so a resized window is followed without any notice of the
// change.
Viewport SdlRenderer::viewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r(), &w, &h);
  return Viewport::fit(w, h);
}

void SdlRenderer::render(const DrawList& list, Color clear) {
  impl_->vp = viewport();
  impl_->render(list, clear);
}

void SdlRenderer::invalidate() { impl_->damage.invalidate(); }

// Refers to the latest frame's list, so read it before rendering again.
const std::vector<PixelRect>& SdlRenderer::lastRedrawn() const { return *impl_->redrawn; }

bool SdlRenderer::saveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl_->r(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
  if (!shot) return false;
  // Reads what is currently drawn, so this belongs after render and before the frame is presented.
  // The surface's pitch is passed because its rows may be padded.
  if (SDL_RenderReadPixels(impl_->r(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
    log::warn("cannot read the frame back: ", SDL_GetError());
    return false;
  }
  std::string png;
  if (!encodePng(shot.get(), png)) {
    log::warn("cannot encode the screenshot ", path, ": ", SDL_GetError());
    return false;
  }
  // Written here rather than by SDL_image, which drops the error of the last write (/dev/full).
  try {
    writeWholeFile(path, png);
  } catch (const FileError& e) {
    log::warn(e.what());
    return false;
  }
  return true;
}

// Goes through a temporary item so that styleFor rounds as it does for drawing, then divides the
// pixels by the scale to return reference units. A size that rounds below one pixel measures as
// zero.
Vec2 SdlRenderer::measureText(const std::string& markup, int font, float fontSize, float wrapWidth) {
  Impl& m = *impl_;
  m.vp = viewport();
  DrawItem d;
  d.font = font;
  d.fontSize = fontSize;
  d.wrapWidth = wrapWidth;
  const TextStyle style = m.styleFor(d);
  if (style.pixelSize < 1) return {};
  const auto [w, h] = m.texts.measure(markup, style);
  return {static_cast<float>(w) / m.vp.scale, static_cast<float>(h) / m.vp.scale};
}

int SdlRenderer::fontFor(std::string_view text, int slot) { return impl_->texts.fontFor(text, slot); }

// Measured at the scale the last frame was drawn at: a resize changes the revision, and labels
// fit again on the next frame.
float SdlRenderer::width(std::string_view text, int font, float size) {
  const Impl& m = *impl_;
  const int px = toPixels(size * m.vp.scale);
  TTF_Font* f = px < 1 || text.empty() ? nullptr : impl_->fonts.font(font, px);
  if (!f) return 0;
  // SDL_ttf wants a terminated string, which a string_view does not promise.
  const std::string z(text);
  int w = 0, h = 0;
  TTF_SizeUTF8(f, z.c_str(), &w, &h);
  // At a scale of 2, size 10 is measured with a 20 pixel font, and a text 84 pixels wide is
  // reported as 42.
  return static_cast<float>(w) / m.vp.scale;
}

float SdlRenderer::height(int lines, int font, float size) {
  const Impl& m = *impl_;
  const int px = toPixels(size * m.vp.scale);
  TTF_Font* f = px < 1 || lines < 1 ? nullptr : impl_->fonts.font(font, px);
  if (!f) return 0;
  // The first line takes the font's full height and each further one a line skip. With a height of
  // 20 and a skip of 24, three lines take 20 + 2 * 24 = 68 pixels before scaling back.
  return static_cast<float>(TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f)) / m.vp.scale;
}

// Follows the scale alone, so a resize that only widens the bars leaves it unchanged and fitted
// labels stay valid.
std::uint64_t SdlRenderer::revision() const { return bitsOf(impl_->vp.scale); }

Image SdlRenderer::readPixels() const {
  Image img;
  SDL_GetRendererOutputSize(impl_->r(), &img.width, &img.height);
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  // Rows are packed without padding, hence width * 4 as the pitch. A failed read gives an image of
  // the same size filled with zeros, not a partly written one.
  if (SDL_RenderReadPixels(impl_->r(), nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), img.width * 4) != 0)
    img.pixels.assign(img.pixels.size(), 0);
  return img;
}

// The texture stays with the text cache, so the caller must not destroy it. Null when the item has
// no text or its font rounds below one pixel.
SDL_Texture* SdlRenderer::textTexture(const DrawItem& item) {
  if (!item.name) return nullptr;
  impl_->vp = viewport();
  const TextStyle style = impl_->styleFor(item);
  if (style.pixelSize < 1) return nullptr;
  return textureOf(impl_->r(), impl_->texts.get(*item.name, style).texture, false);
}

SDL_Renderer* SdlRenderer::sdlRenderer() const { return impl_->r(); }

FontSet& SdlRenderer::fonts() { return impl_->fonts; }

void SdlRenderer::dropTextures() {
  impl_->pictures.dropTextures();
  impl_->texts.dropTextures();
  // Without a canvas the next Canvas frame makes a new one, and invalidating the damage makes the
  // other modes start afresh too.
  impl_->canvas.reset();
  impl_->damage.invalidate();
}

SdlRenderer::Stats SdlRenderer::stats() const {
  // The values are matched by position, so their order has to follow the fields of Stats.
  return {impl_->texts.renders,           impl_->pictures.rasters, impl_->texts.size(),
          impl_->pictures.textureCount(), impl_->frames,           impl_->drawnPixels};
}

std::unique_ptr<SdlRenderer> makeSoftwareRenderer(const std::filesystem::path& dataDir, int width, int height,
                                                  const FontFamilies& families, Redraw redraw) {
  if (width < 1 || height < 1) throw std::runtime_error(cat("bad offscreen size ", width, "x", height));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) throw std::runtime_error(cat("cannot make a ", width, "x", height, " picture: ", SDL_GetError()));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  if (!r) {
    // The software renderer does not own its surface, so it is freed here when no renderer was
    // made. Once both are handed to SdlRenderer, they are released there.
    SDL_FreeSurface(target);
    throw std::runtime_error(cat("cannot start the software renderer: ", SDL_GetError()));
  }
  return std::make_unique<SdlRenderer>(r, target, dataDir, families, redraw);
}

std::unique_ptr<Renderer> makeOffscreenRenderer(const std::filesystem::path& dataDir, int width, int height) {
  return makeSoftwareRenderer(dataDir, width, height);
}

}  // namespace ff::sdl
