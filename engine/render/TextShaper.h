#pragma once
// Lines of text in a label's own face, with every letter that face lacks drawn in the first
// letter face that has it (FontCache::letterFaces). Right-to-left scripts are shaped right to
// left, and the pieces of a line are put in reading order by the Unicode bidirectional levels.
// Emoji go to a colour face first; its pictures have one size and are scaled to the text.
// Pure ASCII, the common case, is one piece in the own face and costs what it did before.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// An ARGB8888 block of pixels that text is composited onto.
struct PixelBlock {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // bytes
    int width = 0, height = 0;
};

class TextShaper {
public:
    // `fontFile` is an asset name, as labels give it; `pixelSize` its size in pixels.
    TextShaper(std::string fontFile, int pixelSize);

    // False when not even the own face (or its stand-in) can be opened: nothing to measure.
    bool valid() const { return own() != nullptr; }
    TTF_Font* own() const;

    int width(const std::string& line) const;
    // How far the glyphs of `line` reach above and below the baseline, pixels.
    struct Extent {
        int ascent = 0, descent = 0;
    };
    Extent extent(const std::string& line) const;

    // Draws `line` with its left edge at `x` and its baseline at `baseline` in the block. A
    // `ring` above 0 draws the outline ring of that thickness around the same glyphs instead
    // (pictures get none).
    void draw(const std::string& line, Color4 color, int ring, PixelBlock& block, int x, int baseline) const;

    // The code points of `text` that no face can draw (they would show as boxes).
    std::vector<char32_t> missing(const std::string& text) const;
    // The face that draws the letter at byte `at` of `text`: -1 for the own face, an index
    // into the letter faces, or -2 when none has it.
    int faceOf(const std::string& text, size_t at) const;

private:
    static constexpr int kOwn = -1, kNone = -2;
    struct Run {
        size_t begin = 0, end = 0;  // bytes of the line
        int face = kOwn;
        int level = 0;  // bidirectional embedding level: odd is right to left
        int width = 0;
    };
    std::vector<Run> runs(const std::string& line) const;
    // What `text` takes in `face`, measured once (FontCache::knownWidth).
    int runWidth(const std::string& text, int face, bool rightToLeft) const;
    // Names a run of `text` in `face` at this size and direction, for FontCache's memories.
    std::string runKey(const std::string& text, int face, bool rightToLeft) const;
    // Face `face` ready for a run in that direction (null if it cannot be opened).
    TTF_Font* prepare(int face, int outline, bool rightToLeft, const std::string& text) const;
    TTF_Font* font(int face, int outline) const;
    float scaleOf(int face) const;  // bitmap faces are scaled to the text
    bool provides(int face, char32_t cp) const;
    int chooseFace(const std::string& line, size_t begin, size_t end, int previous) const;

    std::string file_;
    int pixelSize_;
};

}  // namespace engine
