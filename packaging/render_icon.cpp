// Draws an SVG at a square size and writes it as a PNG: the icon's bitmap, drawn at build time.
// Usage: fivefold-render-icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s IN.svg SIZE OUT.png\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "%s: a size of 1 to 4096 pixels\n", argv[0]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* drawn = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!drawn) {
    std::fprintf(stderr, "%s: cannot draw %s: %s\n", argv[0], argv[1], SDL_GetError());
    return 1;
  }
  const int rc = IMG_SavePNG(drawn, argv[3]);
  SDL_FreeSurface(drawn);
  if (rc != 0) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[3], SDL_GetError());
    return 1;
  }
  return 0;
}
