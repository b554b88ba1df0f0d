/*
 * Wraps SDL textures and keeps CPU-side facts about their pixels beside them. Both factories check
 * the size against the renderer, then hand the SDL texture to `adopt`, which gives it a version
 * and enters it in the live list that `releaseAll` walks and the destructor leaves. Opaque rows
 * are found at upload, while the surface is at hand; alpha, pixels and visible runs are made on
 * first request, by decoding the source file again when there is one. Each of these remembers a
 * failed try, so a bad file is not read over and over.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

// Every live texture, so a renderer going away can take its textures with it. Textures are
// made and dropped on the frame thread only.
std::vector<Texture*>& liveTextures() {
    static std::vector<Texture*> all;
    return all;
}

std::atomic<size_t> decodedFiles{0};
unsigned long lastVersion = 0;  // textures change on the frame thread only

// Needs just the first 24 bytes: the signature, the IHDR tag at 12, then width at 16 and height at
// 20. A short file or another format gives false and leaves both sizes untouched.
bool readPngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    unsigned char head[24];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // PNG numbers are big-endian: bytes 0, 0, 4, 0 give 1024. Each byte is widened to uint32_t
    // before its shift, so a high top byte cannot overflow an int.
    auto big = [&](int at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 |
               uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    width = big(16);
    height = big(20);
    return true;
}

// A side equal to the limit still fits. The sizes are 64-bit so that any 32-bit number from a file
// header arrives unchanged.
bool fits(SDL_Renderer* renderer, const std::string& what, uint64_t width, uint64_t height) {
    const auto largest = static_cast<uint64_t>(largestTextureSide(renderer));
    if (width <= largest && height <= largest) return true;
    logWarning("picture %s is %llux%llu, larger than the renderer can hold (%llu a side)",
               what.c_str(), static_cast<unsigned long long>(width),
               static_cast<unsigned long long>(height), static_cast<unsigned long long>(largest));
    return false;
}

}  // namespace

bool Texture::pngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    return readPngSize(path, width, height);
}

SDL_Surface* Texture::decodeFile(const std::string& path, SDL_Renderer* renderer) {
    // Decoding a picture the renderer cannot hold could take gigabytes only to be refused.
    uint32_t width = 0, height = 0;
    // A file that `pngSize` cannot measure, such as another format, is decoded anyway; its size is
    // then checked in `createFromSurface`.
    if (pngSize(path, width, height) && !fits(renderer, path, width, height)) return nullptr;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface) ++decodedFiles;
    return surface;
}

size_t Texture::filesDecoded() { return decodedFiles.load(); }

std::shared_ptr<Texture> Texture::createFromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                    const std::string& name,
                                                    const std::string& sourcePath,
                                                    bool keepAlpha) {
    if (!renderer || !surface || !fits(renderer, name, surface->w, surface->h)) return nullptr;
    SDL_Texture* sdl = SDL_CreateTextureFromSurface(renderer, surface);
    if (!sdl) {
        logWarning("cannot upload picture %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    auto t = adopt(sdl, renderer, surface->w, surface->h, name);
    t->sourcePath_ = sourcePath;
    t->findOpaqueRows(surface);
    if (keepAlpha) {
        copyAlpha(surface, t->alpha_);
        // Set even if the copy failed, so `alphaMask` does not try again.
        t->alphaTried_ = true;
    }
    return t;
}

std::shared_ptr<Texture> Texture::create(SDL_Renderer* renderer, int width, int height, int access,
                                         const std::string& name) {
    // Sizes are tested for being positive before `fits`, where a negative int would turn into a
    // huge unsigned number and be logged as such.
    if (!renderer || width <= 0 || height <= 0 || !fits(renderer, name, width, height))
        return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!sdl) {
        logWarning("cannot create texture %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    return adopt(sdl, renderer, width, height, name);
}

std::shared_ptr<Texture> Texture::adopt(SDL_Texture* sdl, SDL_Renderer* renderer, int width,
                                        int height, const std::string& name) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<Texture> t(new Texture());
    t->sdl_ = sdl;
    t->renderer_ = renderer;
    t->width_ = width;
    t->height_ = height;
    t->name_ = name;
    t->version_ = ++lastVersion;
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // Matches the initial `linear_ = true`; `setLinearFilter` returns early when the flag already
    // agrees, so the two must start out the same.
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    // A plain pointer that owns nothing: the destructor has to take it out again, or `releaseAll`
    // would follow a dangling one.
    liveTextures().push_back(t.get());
    return t;
}

Texture::~Texture() {
    release();
    auto& all = liveTextures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Texture::release() {
    if (sdl_) SDL_DestroyTexture(sdl_);
    // Clearing the pointer lets the destructor run after `releaseAll` without destroying the SDL
    // texture twice.
    sdl_ = nullptr;
}

// Scaled copies are in the list in their own right, so they are released too. `release` leaves the
// list alone, which keeps this loop valid.
void Texture::releaseAll(SDL_Renderer* renderer) {
    for (Texture* t : liveTextures())
        if (t->renderer_ == renderer) t->release();
}

void Texture::setLinearFilter(bool linear) {
    if (linear == linear_) return;
    linear_ = linear;
    if (sdl_) SDL_SetTextureScaleMode(sdl_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    markChanged();  // sampled the other way from now on
}

// Forgetting the failure as well as the copy lets `scaledCopy` try the same factor again after a
// change.
void Texture::markChanged() {
    version_ = ++lastVersion;
    scaled_.reset();  // resampled from what it showed before
    scaledFactor_ = 0;
    scaledFailed_ = false;
}

// Counts the texture itself and, if kept, the CPU pixels: 100x50 with pixels kept is 20000 + 20000
// bytes, plus runs. The recursion ends after one level, because a scaled copy has no source path
// and so never gets a copy of its own.
size_t Texture::decodedBytes() const {
    const size_t own = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4 + pixels_.size() * 4;
    return own + runs_.runs.size() * sizeof(runs_.runs[0]) + (scaled_ ? scaled_->decodedBytes() : 0);
}

Texture* Texture::scaledCopy(float factor) {
    // Written as `!(factor > 0)` so that NaN is refused along with zero and negative factors.
    if (!sdl_ || sourcePath_.empty() || !(factor > 0) || std::abs(factor - 1) < 1e-3f) return nullptr;
    if (scaled_ && scaledFactor_ == factor) return scaled_->sdl() ? scaled_.get() : nullptr;
    // Without this, a factor that failed would decode the file again on every call.
    if (scaledFailed_ && scaledFactor_ == factor) return nullptr;
    scaled_.reset();
    scaledFactor_ = factor;
    // Assumes failure until the end, so the early return below leaves the factor marked as failed.
    scaledFailed_ = true;
    SDL_Surface* decoded = decodeFile(sourcePath_, renderer_);
    // SDL's soft stretch needs both surfaces in the same format, so the source is converted to
    // that of the target.
    SDL_Surface* source = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (decoded) SDL_FreeSurface(decoded);
    // The file may have changed since the upload; a picture of another size is not used.
    if (!source || source->w != width_ || source->h != height_) {
        if (source) SDL_FreeSurface(source);
        return nullptr;
    }
    // Rounded to the nearest pixel but at least 1: a width of 101 at 0.5 gives 51, and a width of
    // 5 at 0.05 gives 1 instead of 0.
    const int w = std::max(1, static_cast<int>(std::lround(width_ * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(height_ * factor)));
    SDL_Surface* resampled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const int stretched = resampled ? (linear_ ? SDL_SoftStretchLinear(source, nullptr, resampled, nullptr)
                                               : SDL_SoftStretch(source, nullptr, resampled, nullptr))
                                    : -1;
    if (stretched == 0) {
        scaled_ = createFromSurface(renderer_, resampled, name_ + " (scaled)");
        if (scaled_) {
            scaled_->setLinearFilter(linear_);
            // The copy has no file to reread, so its pixels must be taken now, before `resampled`
            // is freed.
            scaled_->keepPixelsIfFaint(resampled);
        }
    }
    if (resampled) SDL_FreeSurface(resampled);
    SDL_FreeSurface(source);
    scaledFailed_ = !scaled_;
    return scaled_ ? scaled_.get() : nullptr;
}

// Leaves `out` as it was if the conversion fails. Rows are stepped by `pitch`, in bytes, since a
// surface row may be padded beyond its width.
void Texture::copyAlpha(SDL_Surface* surface, std::vector<uint8_t>& out) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    out.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            out[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

void Texture::findOpaqueRows(SDL_Surface* surface) {
    opaque_ = false;
    opaqueRows_ = {0, 0};
    rowOpaqueRuns_.clear();
    // A format without an alpha mask is taken as opaque with no scan. `rowOpaqueRuns_` stays
    // empty, which works because `opaqueWithin` asks `opaque_` first.
    if (!surface->format->Amask) {
        opaque_ = true;
        opaqueRows_ = {0, surface->h};
        return;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    // Each row's longest run of opaque pixels, and the longest band of rows opaque throughout.
    rowOpaqueRuns_.resize(static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    int from = 0;
    // Runs one step past the last row, as if a row that is not opaque followed, to close a band
    // that reaches the bottom. With 5 rows and only row 2 see-through, y = 2 records {0, 2}; at y
    // = 5 the band {3, 5} is no longer, so the first stays.
    for (int y = 0; y <= argb->h; ++y) {
        bool opaqueRow = false;
        if (y < argb->h) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<size_t>(y) * argb->pitch);
            std::pair<int, int> longest{0, 0};
            for (int x = 0; x < argb->w;) {
                while (x < argb->w && (row[x] >> 24) != 0xFF) ++x;
                const int start = x;
                while (x < argb->w && (row[x] >> 24) == 0xFF) ++x;
                // On a tie the leftmost run stays. Opaque pixels at 2-4 and 7-8 give {2, 5}.
                if (x - start > longest.second - longest.first) longest = {start, x};
            }
            rowOpaqueRuns_[static_cast<size_t>(y)] = longest;
            opaqueRow = longest.first == 0 && longest.second == argb->w;
        }
        if (opaqueRow) continue;
        if (y - from > opaqueRows_.second - opaqueRows_.first) opaqueRows_ = {from, y};
        from = y + 1;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    opaque_ = opaqueRows_.first == 0 && opaqueRows_.second == surface->h;
}

// Reads the file at most once. A null surface from a failed decode still goes to `keepPixelsOf`,
// which marks the try as made.
std::vector<uint32_t>& Texture::pixels() {
    if (pixelsTried_ || sourcePath_.empty()) return pixels_;
    SDL_Surface* decoded = decodeFile(sourcePath_, renderer_);
    keepPixelsOf(decoded);
    if (decoded) SDL_FreeSurface(decoded);
    return pixels_;
}

void Texture::keepPixelsOf(SDL_Surface* surface) {
    pixelsTried_ = true;
    pixels_.clear();
    // The runs describe the old pixels, so they must go with them; `visibleRuns` rebuilds them
    // when asked.
    runs_ = VisibleRuns{};
    SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) return;
    if (argb->w == width_ && argb->h == height_) {
        // Copied row by row to drop the surface's row padding; `pixels_` is packed at exactly
        // `width_` per row.
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        SDL_LockSurface(argb);
        for (int y = 0; y < height_; ++y)
            std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_,
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(width_) * 4);
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
}

void Texture::keepPixelsIfFaint(SDL_Surface* surface) {
    keepPixelsOf(surface);
    // Kept when at most half the pixels are visible: of 10000, 5000 stay and 5001 do not. An empty
    // `rowStart` means no runs could be made.
    if (visibleRuns().rowStart.empty() || visibleRuns().visibleIn(0, height_) * 2 > pixels_.size()) {
        // `pixelsTried_` stays true, so a later `pixels()` returns empty instead of reading the
        // file.
        pixels_ = {};
        runs_ = VisibleRuns{};
    }
}

const Texture::VisibleRuns& Texture::visibleRuns() {
    // Runs store their ends as 16-bit numbers, so wider pictures get none. The call to `pixels()`
    // may decode the file.
    if (!runs_.rowStart.empty() || pixels().empty() || width_ > 65535) return runs_;
    runs_.rowStart.reserve(static_cast<size_t>(height_) + 1);
    runs_.visibleBefore.reserve(static_cast<size_t>(height_) + 1);
    uint32_t visible = 0;
    for (int y = 0; y < height_; ++y) {
        runs_.rowStart.push_back(static_cast<uint32_t>(runs_.runs.size()));
        runs_.visibleBefore.push_back(visible);
        const uint32_t* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = 0; x < width_;) {
            while (x < width_ && (row[x] >> 24) == 0) ++x;
            const int from = x;
            while (x < width_ && (row[x] >> 24) != 0) ++x;
            // Transparent pixels at the end of a row leave `from` equal to `x`, which adds no run
            // and no count. Visible pixels at 1-2 and 5-7 give {1, 3} and {5, 8}, five in all.
            if (x > from) runs_.runs.emplace_back(static_cast<uint16_t>(from), static_cast<uint16_t>(x));
            visible += static_cast<uint32_t>(x - from);
        }
    }
    // One closing entry past the last row, so that `rowStart[y + 1]` and `visibleIn(0, height)`
    // work without a special case.
    runs_.rowStart.push_back(static_cast<uint32_t>(runs_.runs.size()));
    runs_.visibleBefore.push_back(visible);
    return runs_;
}

// False may also mean unknown: just the longest run of each row is kept, so a part inside a
// shorter opaque run is turned down. With a run of {10, 90}, x = 10 and w = 80 passes, w = 81 does
// not.
bool Texture::opaqueWithin(const PixelRect& part) const {
    if (opaque_) return true;
    if (part.w <= 0 || part.h <= 0 || part.y < 0 || part.y + part.h > static_cast<int>(rowOpaqueRuns_.size()))
        return false;
    for (int y = part.y; y < part.y + part.h; ++y) {
        const std::pair<int, int>& run = rowOpaqueRuns_[static_cast<size_t>(y)];
        if (part.x < run.first || part.x + part.w > run.second) return false;
    }
    return true;
}

const std::vector<uint8_t>& Texture::alphaMask() {
    if (!alphaTried_) {
        alphaTried_ = true;
        if (!sourcePath_.empty()) {
            if (SDL_Surface* s = decodeFile(sourcePath_, renderer_)) {
                // The mask is indexed by this picture's size, so a file of another size leaves it
                // empty.
                if (s->w == width_ && s->h == height_) copyAlpha(s, alpha_);
                SDL_FreeSurface(s);
            }
        }
    }
    return alpha_;
}

}  // namespace engine
