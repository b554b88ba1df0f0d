/*
 * Draws nodes into an off-screen texture by pointing the shared renderer at it for a while.
 * begin() saves the renderer's SDL target and mapping and switches both to the picture, and the
 * matching end() puts them back. Clearing, stamping and reading back each wrap themselves in that
 * pair, so they work alone or inside a caller's own pair, with depth_ counting the nesting. Saving
 * goes through the read-back and hands its pixels to SDL_image.
 */
#include "engine/render/RenderTarget.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

uint8_t unit8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RenderTargetPtr RenderTarget::create(int width, int height) {
    return create(width, height, Director::instance().renderer());
}

int RenderTarget::largestSide() { return largestTextureSide(Director::instance().renderer().sdl()); }

RenderTargetPtr RenderTarget::create(int width, int height, Renderer& renderer) {
    if (width <= 0 || height <= 0) {
        logWarning("render target: size %d x %d is empty", width, height);
        return nullptr;
    }
    if (!renderer.sdl()) {
        logWarning("render target: no renderer to draw a %d x %d picture with", width, height);
        return nullptr;
    }
    TexturePtr texture =
        Texture::create(renderer.sdl(), width, height, SDL_TEXTUREACCESS_TARGET, "render-target");
    if (!texture) return nullptr;
    RenderTargetPtr target(new RenderTarget(width, height, renderer, std::move(texture)));
    // SDL leaves a new texture's contents undefined, so the picture is made transparent before
    // anyone sees it.
    target->clear(Color4(0, 0, 0, 0));
    return target;
}

// The texture parameter is moved into texture_ before the body runs, so the body must use the
// member. The sprite sits at the middle of the content box: a 200 x 100 picture has it at (100,
// 50).
RenderTarget::RenderTarget(int width, int height, Renderer& renderer, TexturePtr texture)
    : renderer_(renderer), width_(width), height_(height), texture_(std::move(texture)) {
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint({0.5f, 0.5f});
    sprite_ = Sprite::createWithTexture(texture_);
    sprite_->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    addChild(sprite_);
}

bool RenderTarget::usable() const {
    return texture_ && texture_->sdl();
}

// Only the outermost call saves and switches. A nested save would overwrite the caller's target
// and mapping with the picture's own, and end() could not restore them. A design scale set while a
// pair is open therefore waits for the next outermost begin().
void RenderTarget::begin() {
    if (!usable()) return;
    if (depth_++ > 0) return;
    SDL_Renderer* sdl = renderer_.sdl();
    savedTarget_ = SDL_GetRenderTarget(sdl);
    savedW_ = renderer_.frameWidth();
    savedH_ = renderer_.frameHeight();
    savedScale_ = renderer_.pixelScale();
    savedOrigin_ = renderer_.visibleOrigin();
    if (SDL_SetRenderTarget(sdl, texture_->sdl()) != 0)
        logWarning("render target: cannot draw into the picture: %s", SDL_GetError());
    // The picture's own space: designScale_ texels per design unit, origin at its bottom-left.
    renderer_.setMapping(width_, height_, designScale_, {});
}

void RenderTarget::end() {
    if (!usable()) return;
    if (depth_ == 0) {
        logWarning("render target: end() without begin()");
        return;
    }
    if (--depth_ > 0) return;
    // Reached once per outermost pair, so several stamps inside one pair mark the texture a single
    // time.
    texture_->markChanged();
    SDL_SetRenderTarget(renderer_.sdl(), savedTarget_);
    renderer_.setMapping(savedW_, savedH_, savedScale_, savedOrigin_);
}

void RenderTarget::clear(float r, float g, float b, float a) {
    clear(Color4(unit8(r), unit8(g), unit8(b), unit8(a)));
}

void RenderTarget::clear(Color4 c) {
    if (!usable()) return;
    begin();
    SDL_Renderer* sdl = renderer_.sdl();
    // A clear replaces pixels outright, whatever blend mode was last set.
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl);
    end();
}

void RenderTarget::stamp(Node& node) {
    if (!usable()) return;
    begin();
    // The identity transform leaves out the node's ancestors: its position counts from the
    // picture's bottom-left corner.
    node.visit(renderer_, Transform::identity(), DrawState{});
    end();
}

// The node keeps the position `at` afterwards; the old one is not put back.
void RenderTarget::stamp(Node& node, Vec2 at) {
    node.setPosition(at);
    stamp(node);
}

Pixels RenderTarget::readPixels() {
    Pixels out;
    if (!usable()) return out;
    begin();
    out.width = width_;
    out.height = height_;
    out.argb.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    // SDL reads from the current target, so this must stay between begin() and end(). The last
    // argument is the row length in bytes, 800 for a picture 200 wide. A failure empties the
    // result but still reaches end(), which keeps the pair balanced.
    if (SDL_RenderReadPixels(renderer_.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(),
                             width_ * 4) != 0) {
        logWarning("render target: cannot read the picture: %s", SDL_GetError());
        out = Pixels{};
    }
    end();
    return out;
}

bool RenderTarget::saveToFile(const std::string& path) {
    const std::string full = !path.empty() && path.front() == '/'
                                 ? path
                                 : FileUtils::instance().getWritablePath() + path;
    Pixels pixels = readPixels();
    if (pixels.empty()) {
        logWarning("render target: nothing to save to %s", full.c_str());
        return false;
    }
    // The surface borrows the memory of `pixels` rather than copying it, so `pixels` must live
    // until the surface is freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.argb.data(), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logWarning("render target: cannot make a picture for %s: %s", full.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, full.c_str()) == 0;
    if (!ok) logWarning("render target: cannot save %s: %s", full.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::string RenderTarget::describe() const {
    return "RenderTarget(" + std::to_string(width_) + "x" + std::to_string(height_) + ")";
}

}  // namespace engine
