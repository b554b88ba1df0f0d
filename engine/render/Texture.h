#pragma once
// A picture uploaded to one SDL_Renderer: the SDL texture, its size in pixels and the asset
// name it came from. A picture has `pixelScale()` pixels per design unit (1, or 2 and 3 for
// the sharper sets of tall and large frames); sprites, texture rectangles and nine-slice
// insets measure it in design units, so every set gives the same layout. Where the software
// renderer shows a sharper set smaller than it was read, the picture is resampled to the
// frame's scale once as it is uploaded and only those pixels are held (see `fit` below):
// it then has texelScale() pixels per design unit, and texture rectangles, whole texels of
// the set as read, are mapped onto them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    // Uploads `surface` (the caller keeps it, and may free it right after) to `renderer`.
    // `name` is the asset name shown in logs and looked up by the test harness; `sourcePath`
    // (may be empty) is the file it was read from, read again only for the clearing stamp's
    // alpha where the renderer keeps the pixels out of reach. With `keepAlpha` the alpha is
    // copied right away there (pictures made in memory). With `fit` below 1 the software
    // renderer holds the picture resampled by it (smoothly), read pixels being many more than
    // the frame shows. Null when SDL refuses.
    static std::shared_ptr<Texture> createFromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                      const std::string& name,
                                                      const std::string& sourcePath = "",
                                                      bool keepAlpha = false, float fit = 1);
    // An empty texture of the given access (a streaming upload buffer or a render target).
    // `access` is one of SDL's SDL_TEXTUREACCESS_ values.
    static std::shared_ptr<Texture> create(SDL_Renderer* renderer, int width, int height, int access,
                                           const std::string& name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null once the texture was released with its renderer.
    SDL_Texture* sdl() const { return sdl_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // The size in design units.
    Size size() const {
        return {static_cast<float>(readW_) / static_cast<float>(pixelScale_),
                static_cast<float>(readH_) / static_cast<float>(pixelScale_)};
    }
    // Pixels per design unit of the picture as read (its set).
    int pixelScale() const { return pixelScale_; }
    // Set once by whoever loaded the picture, before it is drawn.
    void setPixelScale(int scale) { pixelScale_ = scale > 0 ? scale : 1; }
    // Pixels held per pixel as read, across and down: 1, or below 1 for a picture fitted to
    // the frame as it was uploaded.
    float fitX() const { return static_cast<float>(width_) / static_cast<float>(readW_); }
    float fitY() const { return static_cast<float>(height_) / static_cast<float>(readH_); }
    bool isFitted() const { return width_ != readW_ || height_ != readH_; }
    // Pixels held per design unit, across.
    float texelScale() const { return static_cast<float>(pixelScale_) * fitX(); }
    const std::string& name() const { return name_; }
    const std::string& sourcePath() const { return sourcePath_; }

    // Linear (smooth) or nearest sampling when scaled. Textures start linear.
    void setLinearFilter(bool linear);
    bool isLinearFilter() const { return linear_; }

    // Alpha of every pixel, row by row from the top (width × height bytes); made on first use
    // from the pixels, or where the renderer holds them out of reach, read again from the
    // source file. Empty when it cannot be had.
    const std::vector<uint8_t>& alphaMask();

    // Every pixel as 0xAARRGGBB, row by row from the top, `pixelsWide()` a row: the very
    // memory the software renderer draws the picture from, so a picture's pixels are held
    // once. The CPU drawing paths and the resampled copies read them. Null on a renderer
    // that keeps its textures out of reach (the graphics card's) and for render targets.
    const uint32_t* pixels();
    // Where each row is not fully transparent: row y's runs are runs[rowStart[y]] up to
    // runs[rowStart[y + 1]], each [from, to) in pixels. Made from pixels() on first use.
    struct VisibleRuns {
        std::vector<uint32_t> rowStart;
        std::vector<std::pair<uint16_t, uint16_t>> runs;
        std::vector<uint32_t> visibleBefore;  // pixels not transparent in the rows above row y
        // Of rows [from, to): how many pixels are not transparent.
        size_t visibleIn(int from, int to) const { return visibleBefore[static_cast<size_t>(to)] - visibleBefore[static_cast<size_t>(from)]; }
    };
    const VisibleRuns& visibleRuns();
    // True when every pixel is opaque (known for pictures made from a surface); such a picture
    // drawn unblended gives the same pixels as blended, for less.
    bool isOpaque() const { return opaque_; }
    // The longest band of rows [first, second) whose pixels are all opaque (known for pictures
    // made from a surface; empty otherwise): a backdrop with a ragged top edge, say.
    std::pair<int, int> opaqueRows() const { return opaqueRows_; }
    // True when every pixel of `part` (pixels) is opaque: a nine-slice's centre, say (known
    // for pictures made from a surface, from each row's longest opaque run).
    bool opaqueWithin(const PixelRect& part) const;

    // This picture resampled once by `factor` (smoothly, as a scaled copy samples it), so a
    // software renderer copies it pixel for pixel instead of scaling it every frame. One factor
    // is kept: asking for another replaces it. Made from pixels(), never from the file again;
    // null without them and for a factor of about 1.
    Texture* scaledCopy(float factor);
    // `from` (pixels) of this picture resampled to width × height, sampled as this picture
    // is (smoothly or not), as a picture of its own. Null without pixels().
    std::shared_ptr<Texture> resampled(const PixelRect& from, int width, int height, const std::string& name);
    // Changes whenever the pixels may have: unique across all textures, so a frame that
    // draws the same textures at the same versions the same way shows the same picture.
    unsigned long version() const { return version_; }
    void markChanged();

    // Pixels held, four bytes each, with the scaled copy and the visible runs.
    size_t decodedBytes() const;
    float scaledCopyFactor() const { return scaledFactor_; }

    // Reads a picture file into a surface (the caller frees it); null when it cannot be read
    // or is larger than `renderer` can hold (logged; a PNG is measured before it is decoded).
    // Every picture decoded from a file goes through here, so start-up cost can be counted.
    static SDL_Surface* decodeFile(const std::string& path, SDL_Renderer* renderer);
    // The width and height a PNG file's header gives, without decoding it.
    static bool pngSize(const std::string& path, uint32_t& width, uint32_t& height);
    // Pictures decoded from files since the process started.
    static size_t filesDecoded();

    // Destroys the SDL textures of every live Texture made on `renderer`. Call it before that
    // renderer is destroyed; such textures then draw nothing instead of touching freed memory.
    static void releaseAll(SDL_Renderer* renderer);

private:
    Texture() = default;
    static std::shared_ptr<Texture> adopt(SDL_Texture* sdl, SDL_Renderer* renderer, int width,
                                          int height, int access, const std::string& name);
    void release();
    // Copies `surface` into the streaming texture's own memory, converted (and resampled to
    // the texture's size) on the way.
    bool fill(SDL_Surface* surface);
    static void copyAlpha(const uint32_t* argb, int width, int height, int pitch, std::vector<uint8_t>& out);
    void findOpaqueRows(const uint32_t* argb, int pitch);

    SDL_Texture* sdl_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    int readW_ = 0, readH_ = 0;  // the picture as read; the same unless fitted
    int pixelScale_ = 1;
    int access_ = 0;
    bool linear_ = true;
    bool alphaTried_ = false;
    std::string name_, sourcePath_;
    std::vector<uint8_t> alpha_;
    bool pixelsTried_ = false;
    bool opaque_ = false;
    std::pair<int, int> opaqueRows_{0, 0};
    uint32_t* pixels_ = nullptr;  // the software renderer's memory; not ours
    std::vector<std::pair<int, int>> rowOpaqueRuns_;
    VisibleRuns runs_;
    unsigned long version_ = 0;
    std::shared_ptr<Texture> scaled_;
    float scaledFactor_ = 0;
    bool scaledFailed_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
