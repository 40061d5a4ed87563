/*
 * Resolves each font slot to a file through fontconfig and opens faces from those files on demand.
 * The FontSet constructor looks up every slot with one configuration and throws at the first
 * family it cannot find, so later calls work from known files. font() then keeps opened faces in a
 * cache by slot and size, and provides() goes through the same cache. A returned TTF_Font belongs
 * to the cache: a later font() or provides() call may close it, so callers neither close it nor
 * hold on to it.
 */
#include "platform/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <stdexcept>

#include "platform/log.hpp"
#include "platform/sdl/sdl_common.hpp"

namespace ff::sdl {

FontFamilies defaultFontFamilies() {
  FontFamilies f;
  f.fill("DejaVu Sans");
  f[1] = f[2] = f[3] = "WenQuanYi Micro Hei";  // Korean, Japanese, Chinese
  f[4] = "Loma";                               // Thai
  return f;
}

// Compared exactly, letter case included. An unlisted family gives an empty string, which
// missing() turns into a general hint.
std::string packageForFamily(const std::string& family) {
  static constexpr std::pair<const char*, const char*> known[] = {
      {"DejaVu Sans", "fonts-dejavu-core"},
      {"DejaVu Serif", "fonts-dejavu-core"},
      {"WenQuanYi Micro Hei", "fonts-wqy-microhei"},
      {"WenQuanYi Zen Hei", "fonts-wqy-zenhei"},
      {"Loma", "fonts-thai-tlwg"},
      {"Garuda", "fonts-thai-tlwg"},
      {"Kinnari", "fonts-thai-tlwg"},
      {"Norasi", "fonts-thai-tlwg"},
      {"Sawasdee", "fonts-thai-tlwg"},
      {"Umpush", "fonts-thai-tlwg"},
      {"Waree", "fonts-thai-tlwg"},
      {"Purisa", "fonts-thai-tlwg"},
      {"Laksaman", "fonts-thai-tlwg"},
  };
  for (const auto& [name, package] : known)
    if (family == name) return package;
  return "";
}

namespace {
struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// A font may carry several family names, so each is tried until fontconfig has no value at index
// i; one match, ignoring case, is enough. The name points into the pattern and is not freed here.
bool hasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  return false;
}

[[noreturn]] void missing(const std::string& family, int slot) {
  const std::string package = packageForFamily(family);
  throw std::runtime_error(
      cat("the font \"", family, "\" (font slot ", slot, ") is not installed; install ",
          package.empty() ? std::string("a Debian package that provides it") : "the Debian package " + package));
}

struct FcConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using ConfigPtr = std::unique_ptr<FcConfig, FcConfigDeleter>;

// A configuration of our own, dropped once the files are known: fontconfig's process-wide one
// is never freed.
ConfigPtr loadConfig() {
  ConfigPtr config(FcInitLoadConfigAndFonts());
  if (!config) throw std::runtime_error("fontconfig cannot start (install the Debian package fontconfig)");
  return config;
}

FontFile find(FcConfig* config, const std::string& family, int slot) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions have to come before FcFontMatch, which expects a pattern already completed
  // by the configuration's rules and the defaults.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match || result != FcResultMatch || !hasFamily(match.get(), family)) missing(family, slot);
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) missing(family, slot);
  int index = 0;
  // The result is not checked: without an index in the pattern, index stays 0, the first face of
  // the file.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // The path is copied into the FontFile here because file points into match, which is destroyed
  // on return.
  return {family, reinterpret_cast<const char*>(file), index};
}
}  // namespace

// The temporary configuration lives until the whole expression ends, so find() is done with it
// before it is freed.
FontFile findFontFile(const std::string& family, int slot) { return find(loadConfig().get(), family, slot); }

struct FontSet::Impl {
  TtfLibrary ttf;
  std::array<FontFile, kFontSlots> files;
  struct Open {
    int slot, size;
    TTF_Font* font;
  };
  LruCache<Open> open;
  // Open holds a bare pointer, so a face is closed only by a trim callback. This body runs before
  // any member is destroyed, so ttf still exists while the faces close.
  ~Impl() {
    open.trim([](std::size_t) { return true; }, [](Open& o) { TTF_CloseFont(o.font); }, 0);
  }
};

FontSet::FontSet(const FontFamilies& families) : impl_(std::make_unique<Impl>()) {
  const ConfigPtr config = loadConfig();
  for (int slot = 0; slot < kFontSlots; ++slot) {
    const std::string& family = families[static_cast<std::size_t>(slot)];
    bool done = false;
    // A family already resolved for an earlier slot is copied. With the default families slots 2
    // and 3 copy slot 1, slots 5 to 10 copy slot 0, and only 0, 1 and 4 ask fontconfig.
    for (int earlier = 0; earlier < slot && !done; ++earlier)
      if (impl_->files[static_cast<std::size_t>(earlier)].family == family) {
        impl_->files[static_cast<std::size_t>(slot)] = impl_->files[static_cast<std::size_t>(earlier)];
        done = true;
      }
    if (!done) impl_->files[static_cast<std::size_t>(slot)] = find(config.get(), family, slot);
  }
}

FontSet::~FontSet() = default;

const FontFile& FontSet::file(int slot) const {
  if (slot < 0 || slot >= kFontSlots) slot = 0;
  return impl_->files[static_cast<std::size_t>(slot)];
}

std::size_t FontSet::openCount() const { return impl_->open.size(); }

TTF_Font* FontSet::font(int slot, int pixelSize) {
  // The slot is corrected before the key is built, so slots outside the range share slot 0's
  // cached faces instead of opening their own.
  if (slot < 0 || slot >= kFontSlots) slot = 0;
  if (pixelSize < 1) pixelSize = 1;
  // Slot and size side by side, never two faces under one key: an entry replaced in the cache
  // under a shared key would leave its face open.
  const std::uint64_t key = static_cast<std::uint64_t>(slot) << 32 | static_cast<std::uint32_t>(pixelSize);
  if (auto* o = impl_->open.find(key, [&](const Impl::Open& e) { return e.slot == slot && e.size == pixelSize; }))
    return o->font;
  const FontFile& f = file(slot);
  TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
  // A failure is not cached, so the next call for this slot and size tries the file again and logs
  // again.
  if (!font) {
    log::error("cannot open the font ", f.path, ": ", TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Thai vowels and tone marks stack above and below their consonant only with the Thai shaper.
  if (slot == 4) TTF_SetFontScriptName(font, "Thai");
  impl_->open.insert(key, {slot, pixelSize, font});
  // Labels grown or shrunk by tweens pass through many sizes; keep only the recent faces open.
  impl_->open.trim([](std::size_t n) { return n > 48; }, [](Impl::Open& o) { TTF_CloseFont(o.font); });
  return font;
}

bool FontSet::provides(int slot, char32_t codePoint) {
  // One fixed size is enough, since which characters a scalable font holds does not depend on its
  // size. A face that cannot be opened counts as providing nothing.
  TTF_Font* f = font(slot, 24);
  return f && TTF_GlyphIsProvided32(f, codePoint) != 0;
}

}  // namespace ff::sdl
