/*
 * Each call opens its own display connection and closes it before returning, so nothing is shared
 * between calls; the window is looked up afresh among the root's direct children.
 */
#include "bench/x11_focus.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace bench {

namespace {
// The top-level window whose _NET_WM_PID is pid, or 0.
Window windowOf(Display* d, pid_t pid) {
  // True means look up only: None comes back if the atom was never interned, so no window can
  // carry the property.
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
  for (unsigned int i = 0; i < n && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    // Xlib hands back format 32 items as unsigned longs, even where a long has 64 bits, hence the
    // cast before narrowing to pid_t.
    if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value) ==
            Success &&
        value && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid)
      found = children[i];
    if (value) XFree(value);
  }
  if (children) XFree(children);
  return found;
}
}  // namespace

bool giveFocus(pid_t pid, bool focused) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const Window w = windowOf(d, pid);
  if (w) {
    XSetInputFocus(d, focused ? w : None, RevertToNone, CurrentTime);
    // The request is only queued until now; this sends it and waits for the server to handle it.
    XSync(d, False);
  }
  XCloseDisplay(d);
  return w != 0;
}

bool waitForDisplay(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (Display* d = XOpenDisplay(nullptr)) {
      XCloseDisplay(d);
      return true;
    }
    // Checked after the attempt, so even 0 ms tries once.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace bench
