#pragma once
// The keyboard focus of a process's window on the X display DISPLAY names, given or taken as a
// window manager gives it on a click. Apart, as Xlib's names (None, Status, ...) clash with ours.
#include <sys/types.h>

namespace bench {

// Gives the focus to the top-level window of process pid, or takes it away to nobody's window;
// false when the display or the window is not found.
bool giveFocus(pid_t pid, bool focused);

// Waits up to `ms` for the display to take connections (a server just started may not yet);
// false when it never does.
bool waitForDisplay(int ms);

}  // namespace bench
