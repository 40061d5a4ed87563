#include "platform/sdl/renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/log.hpp"
#include "platform/sdl/pictures.hpp"
#include "platform/sdl/sdl_common.hpp"
#include "platform/sdl/text.hpp"

namespace ff::sdl {

Viewport Viewport::fit(int targetWidth, int targetHeight) {
  Viewport v;
  v.width = targetWidth;
  v.height = targetHeight;
  v.scale = std::max(1e-4f, std::min(static_cast<float>(targetWidth) / kRefWidth, static_cast<float>(targetHeight) / kRefHeight));
  // Whole-pixel offsets keep upright pictures and texts on the pixel grid.
  v.x = std::round((static_cast<float>(targetWidth) - kRefWidth * v.scale) * 0.5f);
  v.y = std::round((static_cast<float>(targetHeight) - kRefHeight * v.scale) * 0.5f);
  return v;
}

namespace {
struct Owned {
  SDL_Renderer* renderer;
  SDL_Surface* target;
  ~Owned() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
  }
};

int toPixels(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

struct SdlRenderer::Impl {
  Owned owned;  // first, so it outlives every texture below
  TtfLibrary ttf;
  FontSet fonts;
  PictureCache pictures;
  TextCache texts;
  Viewport vp;
  std::array<SDL_Vertex, 8> fan{};

  Impl(SDL_Renderer* r, SDL_Surface* t, const std::filesystem::path& dataDir, const FontFamilies& families)
      : owned{r, t}, fonts(families), pictures(r, dataDir / "art"), texts(r, fonts) {}

  SDL_Renderer* r() const { return owned.renderer; }

  TextStyle styleFor(const DrawItem& d) const {
    TextStyle s;
    s.slot = d.font;
    s.pixelSize = toPixels(d.fontSize * vp.scale);
    s.color = d.color;
    s.wrapPixels = d.wrapWidth > 0 ? std::max(1, toPixels(d.wrapWidth * vp.scale)) : 0;
    s.align = d.align;
    return s;
  }

  void drawRect(const DrawItem& d) {
    const Vec2 c = vp.toTarget(d.box.center);
    const float w = d.box.size.x * vp.scale, h = d.box.size.y * vp.scale;
    const SDL_FRect rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    SDL_SetRenderDrawBlendMode(r(), d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r(), d.color.r, d.color.g, d.color.b, d.color.a);
    SDL_RenderFillRectF(r(), &rect);
  }

  void drawPicture(const DrawItem& d) {
    if (!d.name || d.fill <= 0) return;
    const int tw = toPixels(d.box.size.x * vp.scale), th = toPixels(d.box.size.y * vp.scale);
    SDL_Texture* tex = pictures.get(*d.name, tw, th);
    if (!tex) return;
    const Vec2 c = vp.toTarget(d.box.center);
    float x0 = c.x - static_cast<float>(tw) * 0.5f, y0 = c.y - static_cast<float>(th) * 0.5f;
    if (d.rotation == 0) {
      x0 = std::round(x0);
      y0 = std::round(y0);
    }
    SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    const SDL_RendererFlip flip = d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // Positive rotation turns counterclockwise on screen, as in the y-up world; SDL turns clockwise.
    const double angle = -static_cast<double>(d.rotation);
    const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
    if (d.fill >= 1) {
      const SDL_FRect dst{x0, y0, fw, fh};
      SDL_RenderCopyExF(r(), tex, nullptr, &dst, angle, nullptr, flip);
      return;
    }
    switch (d.fillMode) {
      case FillMode::Horizontal: {
        const int sw = toPixels(fw * d.fill);
        if (sw <= 0) return;
        const SDL_Rect src{d.flipX ? tw - sw : 0, 0, sw, th};
        const SDL_FRect dst{x0, y0, static_cast<float>(sw), fh};
        const SDL_FPoint pivot{fw * 0.5f, fh * 0.5f};
        SDL_RenderCopyExF(r(), tex, &src, &dst, angle, &pivot, flip);
        break;
      }
      case FillMode::Vertical: {
        const int sh = toPixels(fh * d.fill);
        if (sh <= 0) return;
        const SDL_Rect src{0, th - sh, tw, sh};
        const SDL_FRect dst{x0, y0 + static_cast<float>(th - sh), fw, static_cast<float>(sh)};
        const SDL_FPoint pivot{fw * 0.5f, fh * 0.5f - static_cast<float>(th - sh)};
        SDL_RenderCopyExF(r(), tex, &src, &dst, angle, &pivot, flip);
        break;
      }
      case FillMode::Radial: drawRadial(d, tex, {x0 + fw * 0.5f, y0 + fh * 0.5f}, fw, fh); break;
    }
  }

  // A clockwise sector from twelve o'clock: a fan from the centre through the corners it passes.
  void drawRadial(const DrawItem& d, SDL_Texture* tex, Vec2 centre, float w, float h) {
    const float phi = d.rotation * static_cast<float>(M_PI / 180.0);
    const float cs = std::cos(phi), sn = std::sin(phi);
    const SDL_Color colour{d.color.r, d.color.g, d.color.b, d.color.a};
    int n = 0;
    auto add = [&](float nx, float ny) {
      const float dx = nx * w * 0.5f, dy = ny * h * 0.5f;
      const float u = (nx + 1) * 0.5f;
      fan[static_cast<std::size_t>(n++)] = SDL_Vertex{{centre.x + dx * cs + dy * sn, centre.y - dx * sn + dy * cs},
                                                      colour,
                                                      {d.flipX ? 1 - u : u, (ny + 1) * 0.5f}};
    };
    add(0, 0);
    add(0, -1);
    const float end = d.fill * 360.0f;
    static constexpr std::array<std::array<float, 3>, 4> corners{{{45, 1, -1}, {135, 1, 1}, {225, -1, 1}, {315, -1, -1}}};
    for (const auto& k : corners)
      if (k[0] < end) add(k[1], k[2]);
    const float t = end * static_cast<float>(M_PI / 180.0);
    const float ex = std::sin(t), ey = -std::cos(t);
    const float m = std::max(std::fabs(ex), std::fabs(ey));
    add(ex / m, ey / m);
    std::array<int, 18> indices{};
    int count = 0;
    for (int i = 1; i + 1 < n; ++i) {
      indices[static_cast<std::size_t>(count++)] = 0;
      indices[static_cast<std::size_t>(count++)] = i;
      indices[static_cast<std::size_t>(count++)] = i + 1;
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(r(), tex, fan.data(), n, indices.data(), count);
  }

  void drawText(const DrawItem& d) {
    if (!d.name) return;
    const TextStyle style = styleFor(d);
    if (style.pixelSize < 1) return;
    const TextBlock& block = texts.get(*d.name, style);
    SDL_Texture* tex = block.texture.get();
    if (!tex) return;
    const Vec2 c = vp.toTarget(d.box.center);
    const float left = d.align == Align::Left ? c.x
                       : d.align == Align::Right ? c.x - static_cast<float>(block.width)
                                                 : c.x - static_cast<float>(block.width) * 0.5f;
    const SDL_Rect dst{toPixels(left), toPixels(c.y - static_cast<float>(block.height) * 0.5f), block.width, block.height};
    if (d.shadow) {
      const int off = std::max(1, toPixels(2 * vp.scale));
      const SDL_Rect at{dst.x + off, dst.y + off, dst.w, dst.h};
      SDL_SetTextureColorMod(tex, 0, 0, 0);
      SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(d.color.a * 150 / 255));
      SDL_RenderCopy(r(), tex, nullptr, &at);
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    SDL_RenderCopy(r(), tex, nullptr, &dst);
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const std::filesystem::path& dataDir,
                         const FontFamilies& families)
    // When a font is missing, Impl's first member has already taken the renderer and frees it.
    : impl_(std::make_unique<Impl>(renderer, target, dataDir, families)) {
  impl_->vp = viewport();
}

SdlRenderer::~SdlRenderer() = default;

Viewport SdlRenderer::viewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r(), &w, &h);
  return Viewport::fit(w, h);
}

void SdlRenderer::render(const DrawList& list, Color clear) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.r();
  m.vp = viewport();
  const Viewport& vp = m.vp;
  const SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), toPixels(kRefWidth * vp.scale),
                      toPixels(kRefHeight * vp.scale)};
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  if (area.x > 0 || area.y > 0 || area.w < vp.width || area.h < vp.height) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
  SDL_RenderFillRect(r, &area);
  // Nothing spills into the letterbox bars.
  SDL_RenderSetClipRect(r, &area);
  for (const DrawItem& d : list.items) {
    switch (d.kind) {
      case DrawItem::Kind::Rect: m.drawRect(d); break;
      case DrawItem::Kind::Picture: m.drawPicture(d); break;
      case DrawItem::Kind::Text: m.drawText(d); break;
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl_->r(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
  if (!shot) return false;
  if (SDL_RenderReadPixels(impl_->r(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
    log::warn("cannot read the frame back: ", SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
    log::warn("cannot write ", path, ": ", SDL_GetError());
    return false;
  }
  return true;
}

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

Image SdlRenderer::readPixels() const {
  Image img;
  SDL_GetRendererOutputSize(impl_->r(), &img.width, &img.height);
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  if (SDL_RenderReadPixels(impl_->r(), nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), img.width * 4) != 0)
    img.pixels.assign(img.pixels.size(), 0);
  return img;
}

SDL_Texture* SdlRenderer::textTexture(const DrawItem& item) {
  if (!item.name) return nullptr;
  impl_->vp = viewport();
  const TextStyle style = impl_->styleFor(item);
  if (style.pixelSize < 1) return nullptr;
  return impl_->texts.get(*item.name, style).texture.get();
}

SDL_Renderer* SdlRenderer::sdlRenderer() const { return impl_->r(); }

FontSet& SdlRenderer::fonts() { return impl_->fonts; }

void SdlRenderer::dropTextures() {
  impl_->pictures.dropTextures();
  impl_->texts.dropTextures();
}

SdlRenderer::Stats SdlRenderer::stats() const {
  return {impl_->texts.renders, impl_->pictures.rasters, impl_->texts.size(), impl_->pictures.textureCount()};
}

std::unique_ptr<SdlRenderer> makeSoftwareRenderer(const std::filesystem::path& dataDir, int width, int height,
                                                  const FontFamilies& families) {
  if (width < 1 || height < 1) throw std::runtime_error(cat("bad offscreen size ", width, "x", height));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) throw std::runtime_error(cat("cannot make a ", width, "x", height, " picture: ", SDL_GetError()));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  if (!r) {
    SDL_FreeSurface(target);
    throw std::runtime_error(cat("cannot start the software renderer: ", SDL_GetError()));
  }
  return std::make_unique<SdlRenderer>(r, target, dataDir, families);
}

std::unique_ptr<Renderer> makeOffscreenRenderer(const std::filesystem::path& dataDir, int width, int height) {
  return makeSoftwareRenderer(dataDir, width, height);
}

}  // namespace ff::sdl
