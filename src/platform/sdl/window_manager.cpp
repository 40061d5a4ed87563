#include "platform/sdl/window_manager.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

namespace ff::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(FIVEFOLD_X11)

namespace {

int ignoreError(Display*, XErrorEvent*) { return 0; }

// The first value of a window-typed property, 0 when there is none. A window named by a stale
// property (its manager gone) answers with an X error, which the caller's handler swallows.
Window windowProperty(Display* d, Window w, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window value = 0;
  if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && type == XA_WINDOW && format == 32 && count == 1)
    value = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return value;
}

bool listsAtom(Display* d, Window w, Atom property, Atom wanted) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, w, property, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data && type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + count, wanted) != atoms + count;
  }
  if (data) XFree(data);
  return found;
}

}  // namespace

bool windowManagerDoesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  const Window root = DefaultRootWindow(d);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  // SDL's handler treats any X error as fatal; a stale check window is an expected one here.
  XSync(d, False);
  auto* previous = XSetErrorHandler(ignoreError);
  const Window manager = windowProperty(d, root, check);
  // A running manager's check window names itself; one left behind by a manager that quit does not.
  const bool running = manager != 0 && windowProperty(d, manager, check) == manager;
  const bool does = running && listsAtom(d, root, supported, fullscreen);
  XSync(d, False);
  XSetErrorHandler(previous);
  return does;
}

#else

bool windowManagerDoesFullscreen(SDL_Window*) { return true; }

#endif

}  // namespace ff::sdl
