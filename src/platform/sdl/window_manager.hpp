#pragma once
// What the desktop's window manager does for a window, asked of it directly where SDL cannot say.
// Kept apart from the window because the X headers define words such as None and Bool.
struct SDL_Window;

namespace ff::sdl {

// True when something will honour a request for full screen: an X window manager that
// announces the full-screen state, or a video system other than X (where SDL's own request is
// the way). False on a bare X server (Xvfb, a kiosk), where SDL would report the window at the
// display's size while the window stays as it was.
bool windowManagerDoesFullscreen(SDL_Window* window);

}  // namespace ff::sdl
