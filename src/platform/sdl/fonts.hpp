#pragma once
// The eleven font slots: a family per language index, found through fontconfig and opened lazily
// per pixel size. No SDL header here, so tests can hold a FontSet.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdl/sdl_backend.hpp"

typedef struct _TTF_Font TTF_Font;

namespace ff::sdl {

inline constexpr int kFontSlots = 11;

struct FontFile {
  std::string family;
  std::string path;
  int index = 0;  // face within a collection (.ttc)
};

// The Debian package that ships a family (for the message when it is missing).
std::string packageForFamily(const std::string& family);
// The file fontconfig picks for a family; throws std::runtime_error naming the package to install
// when the match is some other family (fontconfig always returns a substitute).
FontFile findFontFile(const std::string& family, int slot);

class FontSet {
 public:
  // Resolves every slot's file now, so a missing font fails at start-up; opens faces on demand.
  explicit FontSet(const FontFamilies& families = defaultFontFamilies());
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Slots outside 0..10 use slot 0. Null only when the file cannot be opened.
  TTF_Font* font(int slot, int pixelSize);
  bool provides(int slot, char32_t codePoint);
  const FontFile& file(int slot) const;
  std::size_t openCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ff::sdl
