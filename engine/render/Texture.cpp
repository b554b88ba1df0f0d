/*
 * Turns decoded surfaces into renderer textures and keeps beside each one what can be learned from
 * its pixels: opaque rows, visible runs, an alpha mask and one scaled copy. With the software
 * renderer the pixels stay in a streaming texture's memory that the CPU can read; with other
 * renderers they are examined while the surface is at hand, or decoded again from the source path.
 * Creation ends in adopt, which lists the texture so that releaseAll can empty it when its
 * renderer goes. A change of pixels or sampling goes through markChanged, which gives a new
 * version and drops the runs and the scaled copy.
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
    // Plain pointers that own nothing: adopt adds each texture and the destructor takes it out
    // again.
    static std::vector<Texture*> all;
    return all;
}

// Atomic, so the count holds even if files are decoded on several threads at once.
std::atomic<size_t> decodedFiles{0};
// One counter serves all textures, so a new texture at the address of a dropped one still shows a
// different version.
unsigned long lastVersion = 0;  // textures change on the frame thread only

// Reads the first 24 bytes and decodes no pixels: an 8-byte signature, a 4-byte chunk length, the
// name IHDR at 12, then width at 16 and height at 20. On false, width and height are left as they
// were.
bool readPngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    unsigned char head[24];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The short-read test comes first, since a file under 24 bytes leaves part of `head` unset.
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // PNG numbers have their highest byte first: 00 00 02 80 is 2 × 256 + 128 = 640. Each byte is
    // widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    auto big = [&](int at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 |
               uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    width = big(16);
    height = big(20);
    return true;
}

// Sizes are 64-bit so that any 32-bit number from a PNG header arrives unchanged. A side equal to
// the limit still fits.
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

// The caller owns the surface returned and must free it. Null means too large or not readable.
SDL_Surface* Texture::decodeFile(const std::string& path, SDL_Renderer* renderer) {
    // Decoding a picture the renderer cannot hold could take gigabytes only to be refused.
    uint32_t width = 0, height = 0;
    // A file whose header is not PNG passes this test unmeasured and is decoded; createFromSurface
    // checks the size of what comes out.
    if (pngSize(path, width, height) && !fits(renderer, path, width, height)) return nullptr;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface) ++decodedFiles;
    return surface;
}

size_t Texture::filesDecoded() { return decodedFiles.load(); }

namespace {

// A renderer that cannot be queried counts as not software, so its memory is not read directly.
bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool hasColorKey(SDL_Surface* surface) { return SDL_HasColorKey(surface) == SDL_TRUE; }

// A fit closer to 1 than this is not worth resampling for.
constexpr float kLeastFit = 0.98f;

// p and q mixed, q weighing f/256.
uint32_t mix(uint32_t p, uint32_t q, uint32_t f) {
    // Two channels are worked on in one number, each with 16 bits of room. The weights add up to
    // 256, so a channel reaches at most 255 × 256 = 65280 and does not spill into its neighbour.
    // For 100 and 200 with f = 64: (100 × 192 + 200 × 64) >> 8 = 125.
    const uint32_t rb = (((p & 0x00FF00FFu) * (256 - f) + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // Alpha and green are moved down before multiplying; their products then already lie in the
    // upper bytes, so a mask replaces the shift.
    const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * (256 - f) + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// `source` (any format SDL converts without a palette) sampled smoothly (each pixel from the
// four read pixels around its centre) into width × height 0xAARRGGBB pixels at `out`. Only
// two of its rows are converted at a time, never a copy of the whole picture.
bool resampleSmoothly(SDL_Surface* source, uint32_t* out, int width, int height) {
    const int sw = source->w, sh = source->h;
    // For each output position, the first of the two source positions to mix and the weight of the
    // second, out of 256. Worked out once per axis, not per pixel.
    const auto taps = [](int from, int to, std::vector<int>& at, std::vector<uint32_t>& weight) {
        at.resize(static_cast<size_t>(to));
        weight.resize(static_cast<size_t>(to));
        const float step = static_cast<float>(from) / static_cast<float>(to);
        for (int i = 0; i < to; ++i) {
            // Pixel centres are matched, not corners. From 4 to 2 the step is 2, so output 0 reads
            // at 0.5 × 2 − 0.5 = 0.5, halfway between source 0 and 1, and output 1 at 2.5. The
            // clamp holds positions beyond the outer centres at the edge pixel.
            const float u = std::clamp((static_cast<float>(i) + 0.5f) * step - 0.5f, 0.0f, static_cast<float>(from - 1));
            // Stops one short of the end so that first + 1 exists; the last source pixel is then
            // reached with the full weight 256. A source one pixel long gives first 0 and weight
            // 0.
            const int first = std::min(static_cast<int>(u), std::max(0, from - 2));
            at[static_cast<size_t>(i)] = first;
            weight[static_cast<size_t>(i)] =
                static_cast<uint32_t>(std::lround(std::clamp(u - static_cast<float>(first), 0.0f, 1.0f) * 256));
        }
    };
    std::vector<int> xs, ys;
    std::vector<uint32_t> xw, yw;
    taps(sw, width, xs, xw);
    taps(sh, height, ys, yw);
    std::vector<uint32_t> rows[2] = {std::vector<uint32_t>(static_cast<size_t>(sw) + 1),
                                     std::vector<uint32_t>(static_cast<size_t>(sw) + 1)};
    // Two neighbouring rows differ in parity and so never push each other out. As `ys` does not go
    // down, each source row is converted at most once.
    int held[2] = {-1, -1};  // row y is kept in rows[y % 2]
    SDL_LockSurface(source);
    const auto row = [&](int y) -> const uint32_t* {
        std::vector<uint32_t>& kept = rows[y % 2];
        if (held[y % 2] != y) {
            const auto* from = static_cast<const uint8_t*>(source->pixels) + static_cast<size_t>(y) * source->pitch;
            if (SDL_ConvertPixels(sw, 1, source->format->format, from, source->pitch, SDL_PIXELFORMAT_ARGB8888,
                                  kept.data(), sw * 4) != 0)
                return nullptr;
            // Matters for a picture one pixel wide, where left + 1 is already past the row; in
            // wider ones `taps` keeps left + 1 inside.
            kept[static_cast<size_t>(sw)] = kept[static_cast<size_t>(sw) - 1];  // the last pixel's right neighbour
            // Marked as held after the conversion succeeded, so a failed row is not taken for a
            // good one.
            held[y % 2] = y;
        }
        return kept.data();
    };
    bool done = true;
    for (int y = 0; y < height && done; ++y) {
        const int top = ys[static_cast<size_t>(y)];
        const uint32_t* a = row(top);
        const uint32_t* b = row(std::min(top + 1, sh - 1));
        // Leaves by the loop's end, not by a return, so that the surface is unlocked. The output
        // may be partly written by then.
        if (!a || !b) {
            done = false;
            break;
        }
        const uint32_t down = yw[static_cast<size_t>(y)];
        uint32_t* line = out + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const auto left = static_cast<size_t>(xs[static_cast<size_t>(x)]);
            const uint32_t across = xw[static_cast<size_t>(x)];
            line[x] = mix(mix(a[left], a[left + 1], across), mix(b[left], b[left + 1], across), down);
        }
    }
    SDL_UnlockSurface(source);
    return done;
}

}  // namespace

// The surface stays the caller's. `fit` counts for the software renderer alone, and `keepAlpha`
// for the others alone, since the software path can read alpha from the texture later.
std::shared_ptr<Texture> Texture::createFromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                    const std::string& name,
                                                    const std::string& sourcePath,
                                                    bool keepAlpha, float fit) {
    if (!renderer || !surface || !fits(renderer, name, surface->w, surface->h)) return nullptr;
    std::shared_ptr<Texture> t;
    if (isSoftwareRenderer(renderer)) {
        // The software renderer draws from a texture's memory, which a streaming texture lets
        // us read: the pixels are held there once, for both drawing and the CPU's paths.
        const bool fitted = fit > 0 && fit < kLeastFit;
        // A fit of 0 or less, or from 0.98 up, keeps the full size. Otherwise 1001 pixels at 0.5
        // give 500.5, rounded to 501; the floor of 1 keeps a thin picture from shrinking to a size
        // `create` refuses.
        const int w = fitted ? std::max(1, static_cast<int>(std::lround(surface->w * fit))) : surface->w;
        const int h = fitted ? std::max(1, static_cast<int>(std::lround(surface->h * fit))) : surface->h;
        t = create(renderer, w, h, SDL_TEXTUREACCESS_STREAMING, name);
        if (t) {
            // adopt set these to the fitted size; they must go back to the size of the picture as
            // it was read.
            t->readW_ = surface->w;
            t->readH_ = surface->h;
        }
        if (t && !t->fill(surface)) t.reset();
    } else if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        if (SDL_Texture* sdl = SDL_CreateTextureFromSurface(renderer, argb)) {
            t = adopt(sdl, renderer, argb->w, argb->h, SDL_TEXTUREACCESS_STATIC, name);
            SDL_LockSurface(argb);
            const auto* px = static_cast<const uint32_t*>(argb->pixels);
            // Done now because pixels() gives nothing for a static texture. The surface's pitch is
            // in bytes and the function wants pixels, hence the division by 4.
            t->findOpaqueRows(px, argb->pitch / 4);
            if (keepAlpha) {
                copyAlpha(px, argb->w, argb->h, argb->pitch / 4, t->alpha_);
                // Keeps alphaMask from decoding the file again for what is already here.
                t->alphaTried_ = true;
            }
            SDL_UnlockSurface(argb);
        }
        SDL_FreeSurface(argb);
    }
    if (!t) {
        logWarning("cannot upload picture %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    // alphaMask decodes this file when the pixels cannot be read and no alpha was kept.
    t->sourcePath_ = sourcePath;
    return t;
}

bool Texture::fill(SDL_Surface* surface) {
    // Also sets pixels_, which the lines below write to; false for a texture whose memory cannot
    // be reached.
    if (!pixels()) return false;
    const bool resample = width_ != surface->w || height_ != surface->h;
    // Straight into the texture, SDL converting the format on the way (a row or two at a time
    // when resampling); a palette or a colour key first become alpha in a surface of their own.
    SDL_Surface* source = surface;
    // SDL_ConvertPixels is told a format but neither palette nor colour key, so both would be lost
    // if the surface went in directly.
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || hasColorKey(surface))
        source = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return false;
    int done = -1;
    if (resample) {
        done = resampleSmoothly(source, pixels_, width_, height_) ? 0 : -1;
    } else {
        SDL_LockSurface(source);
        done = SDL_ConvertPixels(width_, height_, source->format->format, source->pixels, source->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, pixels_, width_ * 4);
        SDL_UnlockSurface(source);
    }
    // Read before `source` is freed. Without an alpha mask the conversion writes full alpha
    // everywhere, so the scan can be skipped; a keyed surface was given an alpha channel above and
    // is scanned.
    const bool opaqueFormat = source->format->Amask == 0;
    if (source != surface) SDL_FreeSurface(source);
    if (done != 0) return false;
    if (opaqueFormat) {
        opaque_ = true;
        opaqueRows_ = {0, height_};
        rowOpaqueRuns_.clear();
    } else {
        findOpaqueRows(pixels_, width_);
    }
    markChanged();
    return true;
}

std::shared_ptr<Texture> Texture::create(SDL_Renderer* renderer, int width, int height, int access,
                                         const std::string& name) {
    // The sign is tested before `fits`, where a negative side would turn into a huge unsigned
    // number and be reported as too large.
    if (!renderer || width <= 0 || height <= 0 || !fits(renderer, name, width, height))
        return nullptr;
    SDL_Texture* sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!sdl) {
        logWarning("cannot create texture %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    return adopt(sdl, renderer, width, height, access, name);
}

// Takes over `sdl`: from here on the Texture destroys it, in release().
std::shared_ptr<Texture> Texture::adopt(SDL_Texture* sdl, SDL_Renderer* renderer, int width,
                                        int height, int access, const std::string& name) {
    std::shared_ptr<Texture> t(new Texture());
    t->sdl_ = sdl;
    t->renderer_ = renderer;
    t->width_ = t->readW_ = width;
    t->height_ = t->readH_ = height;
    t->access_ = access;
    t->name_ = name;
    t->version_ = ++lastVersion;
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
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
    sdl_ = nullptr;
    // release() leaves the object alive but empty, since others may still share it.
    pixels_ = nullptr;  // went with the texture
    // Stops pixels() from asking a renderer that may no longer exist.
    pixelsTried_ = true;
    runs_ = VisibleRuns{};
}

void Texture::releaseAll(SDL_Renderer* renderer) {
    // release() does not touch the list, so walking it here holds. Scaled copies are textures of
    // their own in the list and are emptied by the same loop.
    for (Texture* t : liveTextures())
        if (t->renderer_ == renderer) t->release();
}

void Texture::setLinearFilter(bool linear) {
    if (linear == linear_) return;
    linear_ = linear;
    if (sdl_) SDL_SetTextureScaleMode(sdl_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    markChanged();  // sampled the other way from now on
}

void Texture::markChanged() {
    version_ = ++lastVersion;
    runs_ = VisibleRuns{};  // found in what it showed before
    // Destroying the copy takes it out of liveTextures, so markChanged must not be called while
    // walking that list.
    scaled_.reset();  // resampled from it
    // Matches no request, as scaledCopy turns down factors that are not above 0.
    scaledFactor_ = 0;
    scaledFailed_ = false;
}

size_t Texture::decodedBytes() const {
    const size_t own = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    // runs[0] inside sizeof is not evaluated, so an empty vector does no harm.
    const size_t runs = runs_.runs.size() * sizeof(runs_.runs[0]) +
                        (runs_.rowStart.size() + runs_.visibleBefore.size()) * sizeof(uint32_t);
    return own + runs + alpha_.size() + (scaled_ ? scaled_->decodedBytes() : 0);
}

// The copy belongs to this texture: the pointer holds until another factor is asked for or
// markChanged runs. Null comes back for a factor within a thousandth of 1 as well as on failure.
Texture* Texture::scaledCopy(float factor) {
    // Written as !(factor > 0) so that a NaN is refused too.
    if (!sdl_ || !(factor > 0) || std::abs(factor - 1) < 1e-3f) return nullptr;
    if (scaled_ && scaledFactor_ == factor) return scaled_->sdl() ? scaled_.get() : nullptr;
    // A factor that failed is not tried again on each call, until the texture changes or another
    // factor is asked for.
    if (scaledFailed_ && scaledFactor_ == factor) return nullptr;
    // The old copy goes before the new one is made, so the two do not take memory together.
    scaled_.reset();
    scaledFactor_ = factor;
    const int w = std::max(1, static_cast<int>(std::lround(width_ * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(height_ * factor)));
    scaled_ = resampled(PixelRect{0, 0, width_, height_}, w, h, name_ + " (scaled)");
    scaledFailed_ = !scaled_;
    return scaled_ ? scaled_.get() : nullptr;
}

std::shared_ptr<Texture> Texture::resampled(const PixelRect& from, int width, int height, const std::string& name) {
    const uint32_t* source = pixels();
    if (!source || width <= 0 || height <= 0) return nullptr;
    std::shared_ptr<Texture> out = create(renderer_, width, height, SDL_TEXTUREACCESS_STREAMING, name);
    if (!out || !out->pixels()) return nullptr;
    // Both wrap the textures' own memory: the resampled pixels are written where they are drawn from.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(source), width_, height_, 32,
                                                            width_ * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels_, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect part{from.x, from.y, from.w, from.h};
    // A wrapper that could not be made counts as a failed stretch, so both cases share the
    // clean-up below.
    const int stretched = whole && into ? (linear_ ? SDL_SoftStretchLinear(whole, &part, into, nullptr)
                                                   : SDL_SoftStretch(whole, &part, into, nullptr))
                                        : -1;
    // Frees the wrappers alone; a surface made from given memory does not own its pixels.
    if (into) SDL_FreeSurface(into);
    if (whole) SDL_FreeSurface(whole);
    if (stretched != 0) return nullptr;
    // Needs the finished pixels, so it comes after the stretch.
    out->findOpaqueRows(out->pixels_, width);
    out->setLinearFilter(linear_);
    return out;
}

// `pitch` counts pixels, not bytes. The result is packed, one byte per pixel, whatever the pitch.
void Texture::copyAlpha(const uint32_t* argb, int width, int height, int pitch, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = argb + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int x = 0; x < width; ++x)
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(row[x] >> 24);
    }
}

void Texture::findOpaqueRows(const uint32_t* argb, int pitch) {
    opaque_ = false;
    opaqueRows_ = {0, 0};
    // Each row's longest run of opaque pixels, and the longest band of rows opaque throughout.
    rowOpaqueRuns_.assign(static_cast<size_t>(height_), {0, 0});
    int from = 0;
    // Runs one step past the last row: that extra step counts as not opaque and closes a band that
    // reaches the bottom. With 5 rows of which 1 to 3 are opaque, row 4 closes the band as {1, 4},
    // the end being one past the last row.
    for (int y = 0; y <= height_; ++y) {
        bool opaqueRow = false;
        if (y < height_) {
            const uint32_t* row = argb + static_cast<size_t>(y) * static_cast<size_t>(pitch);
            std::pair<int, int> longest{0, 0};
            for (int x = 0; x < width_;) {
                while (x < width_ && (row[x] >> 24) != 0xFF) ++x;
                const int start = x;
                while (x < width_ && (row[x] >> 24) == 0xFF) ++x;
                // Of equally long runs the leftmost stays.
                if (x - start > longest.second - longest.first) longest = {start, x};
            }
            rowOpaqueRuns_[static_cast<size_t>(y)] = longest;
            opaqueRow = longest.first == 0 && longest.second == width_;
        }
        if (opaqueRow) continue;
        if (y - from > opaqueRows_.second - opaqueRows_.first) opaqueRows_ = {from, y};
        from = y + 1;
    }
    opaque_ = opaqueRows_.first == 0 && opaqueRows_.second == height_;
    if (opaque_) rowOpaqueRuns_.clear();  // every part is opaque: nothing to look up
}

const uint32_t* Texture::pixels() {
    if (!pixelsTried_) {
        // Set before trying, so a texture that cannot be read is asked once and gives null from
        // then on.
        pixelsTried_ = true;
        // A streaming texture of the software renderer lies in memory we may read, rows
        // packed, and stays where it is for the texture's life.
        void* memory = nullptr;
        int pitch = 0;
        if (sdl_ && access_ == SDL_TEXTUREACCESS_STREAMING && isSoftwareRenderer(renderer_) &&
            SDL_LockTexture(sdl_, nullptr, &memory, &pitch) == 0) {
            SDL_UnlockTexture(sdl_);
            // Readers step from row to row by width_, so memory with padded rows is not used.
            if (pitch == width_ * 4) pixels_ = static_cast<uint32_t*>(memory);
        }
    }
    return pixels_;
}

const Texture::VisibleRuns& Texture::visibleRuns() {
    // An empty rowStart means not built yet; once built it has height + 1 entries, even for a
    // wholly transparent picture. Run ends are stored in 16 bits and can equal the width, hence
    // the limit of 65535. Beyond it, or without readable pixels, the result stays empty, which
    // does not mean that nothing is visible.
    if (!runs_.rowStart.empty() || !pixels() || width_ > 65535) return runs_;
    runs_.rowStart.reserve(static_cast<size_t>(height_) + 1);
    runs_.visibleBefore.reserve(static_cast<size_t>(height_) + 1);
    uint32_t visible = 0;
    for (int y = 0; y < height_; ++y) {
        runs_.rowStart.push_back(static_cast<uint32_t>(runs_.runs.size()));
        // Visible pixels in all rows above this one, so the difference of two entries is the count
        // in the rows between them.
        runs_.visibleBefore.push_back(visible);
        const uint32_t* row = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = 0; x < width_;) {
            while (x < width_ && (row[x] >> 24) == 0) ++x;
            const int from = x;
            while (x < width_ && (row[x] >> 24) != 0) ++x;
            // The end is one past the last visible pixel: alphas 0, 5, 5, 0, 9 give the runs {1,
            // 3} and {4, 5}, 3 visible pixels.
            if (x > from) runs_.runs.emplace_back(static_cast<uint16_t>(from), static_cast<uint16_t>(x));
            visible += static_cast<uint32_t>(x - from);
        }
    }
    // A closing entry, so the last row's runs have an end like the others.
    runs_.rowStart.push_back(static_cast<uint32_t>(runs_.runs.size()));
    runs_.visibleBefore.push_back(visible);
    return runs_;
}

// True is certain, false is not: only each row's longest opaque run is known. In a row opaque over
// 0 to 10 and 20 to 50, a part from 0 to 5 gives false.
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
        // Set first, so a file that fails to decode is not read again on each call; the mask then
        // stays empty.
        alphaTried_ = true;
        if (const uint32_t* argb = pixels()) {
            copyAlpha(argb, width_, height_, width_, alpha_);
        } else if (!sourcePath_.empty()) {
            SDL_Surface* s = decodeFile(sourcePath_, renderer_);
            SDL_Surface* converted = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            // The mask is laid out by the texture's own size, so a file of another size is not
            // used.
            if (converted && converted->w == width_ && converted->h == height_) {
                SDL_LockSurface(converted);
                copyAlpha(static_cast<const uint32_t*>(converted->pixels), width_, height_, converted->pitch / 4,
                          alpha_);
                SDL_UnlockSurface(converted);
            }
            if (converted) SDL_FreeSurface(converted);
            if (s) SDL_FreeSurface(s);
        }
    }
    return alpha_;
}

}  // namespace engine
