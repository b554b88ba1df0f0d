/*
 * Brings up SDL video, then a window, then a renderer on that window's SDL renderer, and takes
 * them down again in close(). The window marks the open state: without it sizes are zero, SDL
 * pointers are null and points come back unconverted. The shared texture cache is given the SDL
 * renderer on opening and loses it on closing. setMapping() does nothing before open() succeeds,
 * and both point conversions work from the viewport and scale it passes to the renderer.
 */
#include "engine/scene/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// With no display it can reach, SDL falls back on its own to a video driver that shows nothing,
// and a game in a window no one can see would run on for ever. Asked for by name, it is meant.
bool drawsNowhere() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return false;
    // SDL returns null while no video driver is running, and a string_view must not be built from
    // null.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

// Defined here, where Window and Renderer are complete types, because the unique_ptr members
// cannot delete the types the header only declares.
Display::Display() = default;
Display::~Display() = default;

bool Display::open(bool headless, int width, int height, const std::string& title) {
    if (headless) {
        // Offscreen unless the caller picked a driver; the variable must be set before SDL's
        // video starts.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    OpenUrl::setRecordOnly(headless);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("director: SDL video cannot start: %s", SDL_GetError());
        return false;
    }
    // Tested only after SDL's video has started, since the driver is not chosen before that.
    if (!headless && drawsNowhere()) {
        logWarning("director: no display to open a window on (SDL chose its \"%s\" video driver); is DISPLAY set?",
                   SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // Not fatal: the display still opens without PNG support.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) log("director: PNG support is missing: %s", IMG_GetError());

    WindowConfig wc;
    wc.headless = headless;
    wc.width = width;
    wc.height = height;
    wc.title = title;
    window_ = Window::create(wc);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    renderer_ = std::make_unique<Renderer>(window_->sdlRenderer(), window_->isSoftware());
    TextureCache::instance().setRenderer(window_->sdlRenderer());
    return true;
}

void Display::close() {
    if (!window_) return;
    // Everything made with the SDL renderer goes before it does: cached textures, the Renderer,
    // then the remaining textures, which releaseAll finds by this pointer. Only then may the
    // window and SDL's video go.
    SDL_Renderer* sdl = window_->sdlRenderer();
    TextureCache::instance().clear();
    TextureCache::instance().setRenderer(nullptr);
    renderer_.reset();
    Texture::releaseAll(sdl);
    window_->destroyRenderer();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Window* Display::sdlWindow() const { return window_ ? window_->sdl() : nullptr; }

SDL_Renderer* Display::sdlRenderer() const { return window_ ? window_->sdlRenderer() : nullptr; }

Renderer& Display::rendererOrStandIn() {
    if (renderer_) return *renderer_;
    // Made once and kept, so the warning is logged once however many draws come early.
    if (!standIn_) {
        logWarning("director: drawing before init draws nothing");
        standIn_ = std::make_unique<Renderer>(nullptr, true);
    }
    return *standIn_;
}

Size Display::frameSize() const {
    if (!window_) return Size{0, 0};
    return Size{static_cast<float>(window_->pixelWidth()), static_cast<float>(window_->pixelHeight())};
}

Size Display::windowSize() const {
    if (!window_) return Size{0, 0};
    return Size{static_cast<float>(window_->width()), static_cast<float>(window_->height())};
}

bool Display::resize(int width, int height) {
    if (!window_) return false;
    window_->resize(width, height);
    // The software renderer picks up the new surface when it sees the resize event.
    SDL_PumpEvents();
    return true;
}

void Display::setMapping(float scale, PixelRect viewport) {
    if (!renderer_) return;
    renderer_->setViewport(viewport);
    renderer_->setMapping(viewport.w, viewport.h, scale, {0, 0});
}

Vec2 Display::windowToDesign(Vec2 p) const {
    if (!window_ || !renderer_) return p;
    // Window points can be coarser than pixels. With a window 800 wide holding 1600 pixels, sx is
    // 2: x = 100 becomes pixel 200, and a viewport starting at 40 leaves 160 for toDesign. The max
    // keeps a zero-sized window from dividing by zero.
    const float sx = static_cast<float>(window_->pixelWidth()) / static_cast<float>(std::max(1, window_->width()));
    const float sy = static_cast<float>(window_->pixelHeight()) / static_cast<float>(std::max(1, window_->height()));
    const PixelRect v = renderer_->viewport();
    return renderer_->toDesign({p.x * sx - static_cast<float>(v.x), p.y * sy - static_cast<float>(v.y)});
}

Vec2 Display::designToWindow(Vec2 design) const {
    if (!window_ || !renderer_) return design;
    const PixelRect v = renderer_->viewport();
    // The steps of windowToDesign undone in reverse: 160 plus the viewport's 40 is pixel 200, and
    // 800 / 1600 brings it back to 100.
    const Vec2 px = renderer_->toPixels(design) + Vec2{static_cast<float>(v.x), static_cast<float>(v.y)};
    const float sx = static_cast<float>(std::max(1, window_->width())) / static_cast<float>(window_->pixelWidth());
    const float sy = static_cast<float>(std::max(1, window_->height())) / static_cast<float>(window_->pixelHeight());
    return {px.x * sx, px.y * sy};
}

}  // namespace engine
