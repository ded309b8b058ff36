#include "desktop/full_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace bw::desktop {

namespace {

// SDL asks the window manager to make a window full screen, or to bring it back, and takes the
// new size as granted. On an X display with no window manager nobody obeys: the window keeps its
// old size while SDL draws frames of the size it believes in, cropped. There the game places its
// window itself.
#if defined(BIKEWORKS_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// The window on X with no window manager (one that follows the desktop standards names its
// own window on the root window), or nothing.
bool unmanaged(SDL_Window* sdl, X11Window& out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* data = nullptr;
        bool managed =
            XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &items, &after, &data) == Success &&
            data && items == 1;
        if (data) XFree(data);
        if (managed) return false;
    }
    out = {display, info.info.x11.window};
    return true;
}

void place(const X11Window& w, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    XMoveResizeWindow(w.display, w.window, r.x, r.y, static_cast<unsigned>(r.w),
                      static_cast<unsigned>(r.h));
    XFlush(w.display);
}

#else

struct X11Window {};
bool unmanaged(SDL_Window*, X11Window&) {
    return false;
}
void place(const X11Window&, const SDL_Rect&) {}

#endif

}  // namespace

void FullScreenToggle::toggle(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    X11Window own;
    const bool byHand = unmanaged(window, own);
    if (!full) {
        SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_Rect display;
        if (byHand && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0)
            place(own, display);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    if (!byHand) return;
    // Back to the size the player had, not the one SDL took for granted.
    SDL_Rect back{0, 0, windowedWidth_, windowedHeight_};
    SDL_GetWindowPosition(window, &back.x, &back.y);
    SDL_SetWindowSize(window, back.w, back.h);
    place(own, back);
}

}  // namespace bw::desktop
