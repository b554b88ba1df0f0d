#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace engine {
namespace {
int refusedLargestSide = 0;
constexpr int kOwnMappingBytes = 256 << 10;

// A thread-sanitizer build is there to check our own threads. The GL driver is not built with
// the sanitizer: its worker threads (a CPU rasteriser starts one a core) and the locks they
// share with the frame thread are invisible to it, so all it could add is reports about the
// driver's insides. Such a build draws in software without trying GL first, unless
// SDL_RENDER_DRIVER names a renderer.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif
// Whether GL on this window could be drawn by a graphics card. The driver, once loaded to
// ask, stays in the process with its threads whatever is destroyed after (tens of MiB), so
// where the display can tell beforehand it is asked first: an X server offers direct
// rendering to a card (DRI2, DRI3, or the proprietary driver's own extension) or none, as a
// virtual server does, where GL can only draw on the CPU. Elsewhere GL is tried.
bool mayHaveHardwareGl(SDL_Window* window) {
#if !defined(SDL_VIDEO_DRIVER_X11)
    (void)window;
    return true;
#else
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return true;
    // The X library SDL already loaded; nothing more is mapped by asking it.
    void* xlib = SDL_LoadObject("libX11.so.6");
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    const auto query = xlib ? reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension")) : nullptr;
    bool offered = true;
    if (query) {
        offered = false;
        for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(info.info.x11.display, direct, &opcode, &event, &error)) offered = true;
        }
    }
    if (xlib) SDL_UnloadObject(xlib);
    return offered;
#endif
}

}  // namespace

// Takes the smaller of the two limits so that a frame fits either way round: 16384 by 8192 gives
// 8192. A null renderer, a failed query or a limit of 0 gives the fallback constant.
int largestTextureSide(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return kSoftwareLargestSide;
    if (info.max_texture_width <= 0 || info.max_texture_height <= 0) return kSoftwareLargestSide;
    return std::min(info.max_texture_width, info.max_texture_height);
}

// Looks for known names anywhere in the text, ignoring case. An empty name matches none of them,
// so a renderer that does not draw through GL is kept.
bool isCpuGl(const std::string& glRenderer) {
    std::string name = glRenderer;
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "software"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    // Comparing only the first six letters accepts "opengl" as well as "opengles2". Without a
    // current context there is nothing to ask GL about.
    if (SDL_strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return "";
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // Looked up at run time, so no GL header or link dependency is needed.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

int Window::lastRefusedLargestSide() {
    return refusedLargestSide;
}

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
    refusedLargestSide = 0;
    // Frames, pictures and their decode buffers are blocks of megabytes, made and freed as
    // screens come and go. The C library would serve such blocks from its heap once the first
    // of them is freed, where a few still in use keep everything around them resident; mapped
    // on their own, each goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    std::unique_ptr<Window> w(new Window());
    w->headless_ = config.headless;
    const int width = config.width > 0 ? config.width : 768;
    const int height = config.height > 0 ? config.height : 1280;
    Uint32 flags = 0;
    if (config.headless) {
        flags = SDL_WINDOW_HIDDEN;
    } else {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) {
        log("window: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    if (!config.headless) log("window: \"%s\", %dx%d", SDL_GetWindowTitle(w->window_), width, height);
    // SDL_RENDER_DRIVER names the renderer outright; otherwise a GL that draws on the CPU gives
    // way to the software renderer, which draws the same picture for far less.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool askedSoftware = asked && SDL_strcasecmp(asked, "software") == 0;
    if (!config.headless && !asked && kThreadSanitizer) {
        log("window: built with the thread sanitizer, which cannot see into the GL driver; "
            "drawing in software");
    } else if (!config.headless && !asked && !mayHaveHardwareGl(w->window_)) {
        log("window: the display offers no direct rendering, so GL would draw on the CPU; drawing in software");
    } else if (!config.headless && !askedSoftware) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!w->renderer_) {
            log("window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        } else if (const std::string gl = glRendererName(w->renderer_); !asked && isCpuGl(gl)) {
            log("window: the GL driver (%s) draws on the CPU; drawing in software", gl.c_str());
            SDL_DestroyRenderer(w->renderer_);
            w->renderer_ = nullptr;
        }
    }
    if (!w->renderer_) {
        // Straight into the window's memory: a GL stack only to show the picture (or a window
        // nobody sees) would cost more than drawing it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        w->software_ = true;
    }
    if (!w->renderer_) {
        log("window: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    if (const int largest = largestTextureSide(w->renderer_); width > largest || height > largest) {
        log("window: a %dx%d frame is larger than the renderer can draw (%d pixels a side at most)",
            width, height, largest);
        refusedLargestSide = largest;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

// The renderer draws into the window, so it is destroyed first. Either may be null after a failed
// create().
Window::~Window() {
    destroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
}

// Clearing the pointer makes a second call harmless, including the one from the destructor. After
// it sdlRenderer() returns null.
void Window::destroyRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

// Falls back to the window's width once the renderer is destroyed or when the query leaves 0.
int Window::pixelWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w > 0 ? w : width();
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h > 0 ? h : height();
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        logWarning("window: ignoring the size %dx%d", width, height);
        return;
    }
    SDL_SetWindowSize(window_, width, height);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::setIcon(const std::string& path) {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        log("window: cannot read the icon %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the loaded surface is released here.
    SDL_FreeSurface(icon);
    return true;
}

bool Window::isFullscreen() const {
    // The desktop flag is made of several bits and includes the plain fullscreen bit, so the whole
    // mask is compared; a non-zero test would accept either mode.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Window::setFullscreen(bool on) {
    if (headless_) {
        log("window: a headless run has no screen to fill");
        return false;
    }
    // Returning early also protects the saved size: a repeated "on" would overwrite it with the
    // fullscreen size.
    if (on == isFullscreen()) return true;
    // Must be read before the switch, while the window still has its windowed size.
    if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot %s fullscreen: %s", on ? "go" : "leave", SDL_GetError());
        return false;
    }
    // Not every window manager (nor a display without one) gives the old size back.
    if (!on && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    log("window: fullscreen %s", on ? "on" : "off");
    return true;
}

// The saved width counts only in fullscreen; otherwise the live one includes later resizes. A
// saved 0 means none was taken.
int Window::windowedWidth() const { return isFullscreen() && windowedW_ > 0 ? windowedW_ : width(); }

int Window::windowedHeight() const { return isFullscreen() && windowedH_ > 0 ? windowedH_ : height(); }

}  // namespace engine
