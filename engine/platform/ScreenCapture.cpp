/*
 * Copies a renderer's output into a Pixels buffer through SDL and writes such a buffer to a PNG
 * through SDL_image. The savePng that takes a renderer joins the two steps. Failure comes back as
 * empty Pixels or false, with a line in the log.
 */
#include "engine/platform/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

namespace engine {

Pixels ScreenCapture::read(SDL_Renderer* renderer) {
    Pixels out;
    if (!renderer) {
        log("capture: no renderer to read");
        return out;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        log("capture: no output to read: %s", SDL_GetError());
        return out;
    }
    out.width = w;
    out.height = h;
    // SDL writes straight into this buffer, so it needs its full size first: w * h pixels, with w
    // * 4 bytes to a row.
    out.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The whole output, letterbox bars too: SDL reads only inside the viewport.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderSetViewport(renderer, nullptr);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), w * 4) == 0;
    if (!read) log("capture: reading pixels failed: %s", SDL_GetError());
    // The caller's viewport is put back whether or not the read worked, and after the error text
    // has been logged.
    SDL_RenderSetViewport(renderer, &viewport);
    return read ? out : Pixels{};
}

bool ScreenCapture::savePng(const Pixels& pixels, const std::string& path) {
    if (pixels.empty()) {
        logWarning("capture: nothing to save to %s", path.c_str());
        return false;
    }
    // The frame is opaque; a PNG with alpha 0 anywhere would look see-through.
    std::vector<uint32_t> opaque(pixels.argb);
    for (auto& p : opaque) p |= 0xFF000000u;
    // The surface borrows the memory of `opaque` without copying it, so the vector has to live
    // until SDL_FreeSurface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), pixels.width, pixels.height, 32,
                                                              pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logWarning("capture: cannot make a picture for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logWarning("capture: cannot save %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool ScreenCapture::savePng(SDL_Renderer* renderer, const std::string& path) {
    Pixels pixels = read(renderer);
    if (pixels.empty()) {
        logWarning("capture: cannot read the frame for %s", path.c_str());
        return false;
    }
    return savePng(pixels, path);
}

}  // namespace engine
