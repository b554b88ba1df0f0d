#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/Window.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextShaper.h"

namespace engine {
namespace {

// Empty pieces are kept, so two spaces in a row give an empty word between them and wrapParagraph
// can put both spaces back when it joins the words.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

void rtrimSpaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Texture sizes grow in steps, so text that changes every frame soon stops reallocating.
int roundUp(int v) { return (v + 31) / 32 * 32; }

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label::~Label() = default;

namespace {
std::string defaultFontFile;
}  // namespace

void Label::setDefaultFont(const std::string& fontFile) { defaultFontFile = fontFile; }

const std::string& Label::defaultFont() { return defaultFontFile; }

LabelPtr Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              Size dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    auto label = std::make_shared<Label>();
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlignment;
    label->vAlign_ = vAlignment;
    // Setting the fields directly measures the text once, here; going through the setters would
    // lay it out again for each changed value.
    label->relayout();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& file) {
    if (file == fontFile_) return;
    fontFile_ = file;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setTextColor(Color4 color) {
    if (color == textColor_) return;
    textColor_ = color;
    rasterDirty_ = true;
}

void Label::enableOutline(Color4 color, int width) {
    width = std::max(0, width);
    if (color == outlineColor_ && width == outlineWidth_) return;
    outlineColor_ = color;
    outlineWidth_ = width;
    // The ring width is part of the block size and of each line's offset in the texture, so a new
    // outline needs a new layout.
    relayout();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.0f, width);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    const Size d{std::max(0.0f, width), std::max(0.0f, height)};
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setLineSpacing(float extra) {
    if (extra == lineSpacing_) return;
    lineSpacing_ = extra;
    relayout();
}

void Label::setLineHeight(float height) {
    height = std::max(0.0f, height);
    if (height == lineHeight_) return;
    lineHeight_ = height;
    relayout();
}

float Label::getLineHeight() const { return lineHeight_ > 0 ? lineHeight_ : faceLineHeight_; }

// Greedy wrapping at spaces; the spaces where a line breaks are dropped.
void Label::wrapParagraph(const TextShaper& font, const std::string& paragraph, int wrapPx) {
    if (wrapPx <= 0 || font.width(paragraph) <= wrapPx) {
        lines_.push_back(paragraph);
        return;
    }
    std::string line;
    bool first = true;
    for (const std::string& word : split(paragraph, ' ')) {
        // The flag, not an empty line, decides whether a space goes in, so a paragraph that starts
        // with a space keeps it: " a" splits into an empty word and a, and is joined as " a"
        // again.
        std::string trial = first ? word : line + " " + word;
        first = false;
        if (font.width(trial) <= wrapPx) {
            line = std::move(trial);
            continue;
        }
        // With room for 8 letters of equal width, "one two three" gives the line "one two" here,
        // and three starts the next one.
        rtrimSpaces(line);
        if (!line.empty()) lines_.push_back(line);
        line.clear();
        if (font.width(word) > wrapPx)
            breakWord(font, word, wrapPx, line);
        else
            line = word;
    }
    rtrimSpaces(line);
    if (!line.empty() || lines_.empty()) lines_.push_back(line);
}

// A word wider than the wrap width is cut between letters (never inside one); what is left
// over starts `line`.
void Label::breakWord(const TextShaper& font, const std::string& word, int wrapPx, std::string& line) {
    size_t start = 0;
    while (start < word.size()) {
        size_t end = start;
        size_t fit = 0;
        while (end < word.size()) {
            const size_t next = utf8::nextLetter(word, end);
            // The first letter is taken even if it alone is too wide; otherwise nothing would be
            // cut and the outer loop would never end. With room for 3 equal letters, abcdefgh
            // gives the lines abc and def, and gh is left in line.
            if (fit > 0 && font.width(word.substr(start, next - start)) > wrapPx) break;
            end = next;
            fit = end - start;
        }
        if (end >= word.size()) {
            line = word.substr(start);
            return;
        }
        lines_.push_back(word.substr(start, fit));
        start = end;
    }
}

namespace {
int largestSideOf(const Renderer* renderer) { return renderer ? renderer->largestSide() : kSoftwareLargestSide; }
}  // namespace

void Label::relayout() {
    Renderer* active = Renderer::active();
    relayoutAt(active ? active->pixelScale() : 1.0f, largestSideOf(active));
}

// How far running text reaches: the tallest ascender and the deepest descender of the lower
// case, or the face's own ascent and descent when it has none of those letters.
Label::Ink Label::inkOf(TTF_Font* font) {
    Ink ink;
    bool any = false;
    for (char32_t c : U"bdfhklgjpqy") {
        if (c == 0) break;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (!TTF_GlyphIsProvided32(font, c) || TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0)
            continue;
        any = true;
        ink.ascent = std::max(ink.ascent, maxY);
        ink.descent = std::max(ink.descent, -minY);
    }
    // SDL_ttf gives the descent as a negative number, while Ink holds it as a positive one.
    if (!any) ink = {TTF_FontAscent(font), -TTF_FontDescent(font)};
    return ink;
}

void Label::relayoutAt(float scale, int largestSide) {
    scale_ = scale > 0 ? scale : 1.0f;
    limitPx_ = std::max(1, largestSide);
    const int full = std::max(1, static_cast<int>(std::lround(fontSize_ * scale_)));
    layoutAt(full);
    if (fits()) return;
    // The largest size that fits, found by halving the range of whole pixel sizes.
    int lo = std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * smallest_))), hi = full - 1;
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        layoutAt(mid);
        if (fits()) best = mid, lo = mid + 1;
        else hi = mid - 1;
    }
    if (pixelSize_ != best) layoutAt(best);
    // Too wide even at the smallest size: the box shows the start of the text and "…".
    if (tooWide()) layoutAt(best, fitWidthPx());
}

int Label::fitWidthPx() const { return static_cast<int>(std::floor(fitWidth_ * scale_ + 0.001f)); }

bool Label::tooWide() const { return fitWidth_ > 0 && blockW_ - 2 * outlinePx_ > fitWidthPx(); }

bool Label::fits() const {
    if (maxLines_ > 0 && lines_.size() > maxLines_) return false;
    return !tooWide();
}

// The longest start of `line` (whole letters, trailing spaces dropped) that takes at most
// `widthPx` with "…" after it; "…" alone when not even one letter does.
std::string Label::shortened(const TextShaper& font, const std::string& line, int widthPx) {
    std::vector<size_t> ends;  // where each letter ends
    for (size_t i = 0; i < line.size();) ends.push_back(i = utf8::nextLetter(line, i));
    auto withEllipsis = [&](size_t letters) {
        std::string start = line.substr(0, letters == 0 ? 0 : ends[letters - 1]);
        rtrimSpaces(start);
        return start + kEllipsis;
    };
    size_t lo = 0, hi = ends.size();  // the answer lies in [lo, hi]
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (font.width(withEllipsis(mid)) <= widthPx) lo = mid;
        else hi = mid - 1;
    }
    return withEllipsis(lo);
}

void Label::setFitWidth(float width, float smallest) {
    width = std::max(0.0f, width);
    if (width == fitWidth_ && smallest == smallest_) return;
    fitWidth_ = width;
    smallest_ = std::clamp(smallest, 0.05f, 1.0f);
    relayout();
}

void Label::setMaxLines(size_t lines, float smallest) {
    if (lines == maxLines_ && smallest == smallest_) return;
    maxLines_ = lines;
    smallest_ = std::clamp(smallest, 0.05f, 1.0f);
    relayout();
}

float Label::getShownFontSize() const { return static_cast<float>(pixelSize_) / scale_; }

void Label::layoutAt(int pixelSize, int widthPx) {
    rasterDirty_ = true;
    lines_.clear();
    layout_.clear();
    pixelSize_ = pixelSize;
    outlinePx_ = static_cast<int>(std::lround(outlineWidth_ * scale_));

    const TextShaper shaper(fontFile_, pixelSize_);
    if (!shaper.valid()) {
        // Nothing can be measured: keep the text for lookups, show nothing.
        if (!text_.empty()) lines_ = split(text_, '\n');
        faceLineHeight_ = 0;
        blockW_ = blockH_ = 0;
        inkAbovePx_ = inkBelowPx_ = 0;
        setContentSize({dimensions_.width, dimensions_.height});
        return;
    }
    // Lines step by about 1.2 times the size (the face's own line skip is far roomier than text
    // for children reads well), never closer than its letters reach, with the letters centred
    // in their line.
    const Ink ink = inkOf(shaper.own());
    const int faceLinePx = std::max(static_cast<int>(std::lround(kLineHeightFactor * static_cast<float>(pixelSize_))),
                                    ink.ascent + ink.descent + 1);
    faceLineHeight_ = static_cast<float>(faceLinePx) / scale_;
    lineHeightPx_ = lineHeight_ > 0 ? static_cast<int>(std::lround(lineHeight_ * scale_)) : faceLinePx;
    baselinePx_ = (lineHeightPx_ - ink.ascent - ink.descent) / 2 + ink.ascent;
    const int spacingPx = static_cast<int>(std::lround(lineSpacing_ * scale_));

    const float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    const int wrapPx = static_cast<int>(std::floor(wrap * scale_ + 0.001f));
    for (size_t start = 0; start < text_.size();) {
        const size_t at = text_.find('\n', start);
        wrapParagraph(shaper, text_.substr(start, at == std::string::npos ? std::string::npos : at - start), wrapPx);
        if (at == std::string::npos) break;
        start = at + 1;
        if (start == text_.size()) wrapParagraph(shaper, std::string(), wrapPx);  // a trailing break
    }

    // No line may be wider than a texture holds, nor than the width asked for.
    int widestAllowed = std::max(1, limitPx_ - 2 * outlinePx_);
    if (widthPx > 0) widestAllowed = std::min(widestAllowed, widthPx);
    bool cut = false;
    for (std::string& line : lines_) {
        if (shaper.width(line) <= widestAllowed) continue;
        line = shortened(shaper, line, widestAllowed);
        cut = true;
    }
    if (cut && widthPx <= 0 && !toldShortened_) {
        toldShortened_ = true;
        log("label: a line wider than a texture holds ends in \u2026");
    }

    int widest = 0;
    inkAbovePx_ = inkBelowPx_ = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line line;
        line.text = lines_[i];
        line.width = shaper.width(line.text);
        line.y = static_cast<int>(i) * (lineHeightPx_ + spacingPx);
        widest = std::max(widest, line.width);
        // Accents and tall letters may reach out of the line boxes; the texture makes room.
        const TextShaper::Extent e = shaper.extent(line.text);
        inkAbovePx_ = std::max(inkAbovePx_, e.ascent - baselinePx_ - line.y);
        layout_.push_back(std::move(line));
        const int n = static_cast<int>(i) + 1;
        const int blockBottom = n * lineHeightPx_ + (n - 1) * spacingPx;
        inkBelowPx_ = std::max(inkBelowPx_, layout_.back().y + baselinePx_ + e.descent - blockBottom);
    }
    for (Line& line : layout_) {
        if (hAlign_ == TextHAlignment::Center) line.x = (widest - line.width) / 2;
        if (hAlign_ == TextHAlignment::Right) line.x = widest - line.width;
    }
    const int n = std::max<int>(1, static_cast<int>(lines_.size()));
    blockW_ = widest + 2 * outlinePx_;
    blockH_ = std::max(0, n * lineHeightPx_ + (n - 1) * spacingPx) + 2 * outlinePx_;

    const float textW = static_cast<float>(blockW_) / scale_;
    const float textH = static_cast<float>(blockH_) / scale_;
    setContentSize({dimensions_.width > 0 ? dimensions_.width : textW,
                    dimensions_.height > 0 ? dimensions_.height : textH});
}

// Gives the block's lower left corner inside the content box. y starts out as top alignment, the
// box height less the block height, because y grows upwards. A block larger than its box gets a
// negative offset when centred: 120 in 100 gives -10, so it sticks out evenly on both sides.
Vec2 Label::blockOrigin() const {
    const Size box = getContentSize();
    const float w = static_cast<float>(blockW_) / scale_, h = static_cast<float>(blockH_) / scale_;
    float x = 0, y = box.height - h;
    if (hAlign_ == TextHAlignment::Center) x = (box.width - w) / 2;
    if (hAlign_ == TextHAlignment::Right) x = box.width - w;
    if (vAlign_ == TextVAlignment::Center) y = (box.height - h) / 2;
    if (vAlign_ == TextVAlignment::Bottom) y = 0;
    return {x, y};
}

Rect Label::lineBounds(size_t index) const {
    if (index >= layout_.size()) return {};
    const Line& line = layout_[index];
    const Vec2 o = blockOrigin();
    const float top = o.y + static_cast<float>(blockH_) / scale_;
    const float x = o.x + static_cast<float>(line.x + outlinePx_) / scale_;
    const float y = top - static_cast<float>(line.y + outlinePx_ + lineHeightPx_) / scale_;
    return {x, y, static_cast<float>(line.width) / scale_, static_cast<float>(lineHeightPx_) / scale_};
}

// Each band keeps one streaming texture at least as large as its pixels and writes the text
// into it in place; a new one is made only when the text outgrows it or the renderer changes.
bool Label::ensureTexture(Renderer& renderer, Tile& tile) {
    const int needW = blockW_, needH = tile.rows;
    const TexturePtr& texture = tile.texture;
    const bool usable = texture && texture->sdl() && texture->renderer() == renderer.sdl();
    if (usable && texture->pixelsWide() >= needW && texture->pixelsHigh() >= needH) return true;
    const int limit = std::max({limitPx_, needW, needH});
    const int w = std::min(limit, roundUp(std::max(needW, usable ? texture->pixelsWide() : 0)));
    const int h = std::min(limit, roundUp(std::max(needH, usable ? texture->pixelsHigh() : 0)));
    tile.texture = Texture::create(renderer.sdl(), w, h, SDL_TEXTUREACCESS_STREAMING, "label");
    if (!tile.texture) return false;
    // Fresh texture memory holds anything; everything outside the text must stay clear.
    tile.usedW = w;
    tile.usedH = h;
    return true;
}

// The block in one band when the largest texture holds it, else in bands of kBandRows rows.
// A band that stays keeps its texture for the next text.
void Label::splitIntoBands() {
    const int height = rasterH();
    const bool one = height <= std::max(1, limitPx_);
    const int rows = one ? height : std::min(kBandRows, limitPx_);
    const size_t count = height <= 0 ? 1 : static_cast<size_t>((height + rows - 1) / rows);
    tiles_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Tile& tile = tiles_[i];
        tile.top = static_cast<int>(i) * rows;
        tile.rows = std::min(rows, height - tile.top);
        tile.shown = tile.tried = false;
    }
}

void Label::rasterise(Renderer& renderer, Tile& tile) {
    tile.tried = true;
    tile.shown = false;
    if (blockW_ <= 0 || blockH_ <= 0 || tile.rows <= 0 || layout_.empty()) return;
    const TextShaper shaper(fontFile_, pixelSize_);
    if (!shaper.valid() || !ensureTexture(renderer, tile)) return;
    // Clear what the previous text covered as well as the new block.
    const SDL_Rect area{0, 0, std::max(blockW_, tile.usedW), std::max(tile.rows, tile.usedH)};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tile.texture->sdl(), &area, &pixels, &pitch) != 0) {
        logWarning("cannot write text texture: %s", SDL_GetError());
        return;
    }
    for (int y = 0; y < area.h; ++y)
        std::memset(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(area.w) * 4);
    PixelBlock block{static_cast<uint32_t*>(pixels), pitch, blockW_, tile.rows};
    ++rasterCount_;
    // A line's letters reach at most about a line box above and below its baseline (accents,
    // the ink margins); lines farther from the band are not drawn into it.
    const int reach = 2 * lineHeightPx_ + inkAbovePx_ + inkBelowPx_ + 2 * outlinePx_;
    // SDL_ttf's outline pass draws only the ring, so the fill goes over it.
    for (int pass = outlinePx_ > 0 ? 0 : 1; pass < 2; ++pass) {
        for (const Line& line : layout_) {
            if (line.text.empty()) continue;
            const int baseline = inkAbovePx_ + outlinePx_ + line.y + baselinePx_ - tile.top;
            if (baseline + reach < 0 || baseline - reach > tile.rows) continue;
            if (pass == 0)
                shaper.draw(line.text, outlineColor_, outlinePx_, block, line.x + outlinePx_, baseline);
            else
                shaper.draw(line.text, textColor_, 0, block, line.x + outlinePx_, baseline);
        }
    }
    SDL_UnlockTexture(tile.texture->sdl());
    tile.texture->markChanged();
    tile.usedW = blockW_;
    tile.usedH = tile.rows;
    tile.shown = true;
}

size_t Label::bandsHeld() const {
    return static_cast<size_t>(std::count_if(tiles_.begin(), tiles_.end(), [](const Tile& t) { return t.texture != nullptr; }));
}

void Label::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    // The window was resized: measure again at the new scale so text stays sharp.
    const int largestSide = largestSideOf(&renderer);
    if (renderer.pixelScale() != scale_ || largestSide != limitPx_) relayoutAt(renderer.pixelScale(), largestSide);
    for (const Tile& tile : tiles_) {
        if (tile.texture && (!tile.texture->sdl() || tile.texture->renderer() != renderer.sdl())) rasterDirty_ = true;
    }
    if (rasterDirty_) {
        rasterDirty_ = false;
        splitIntoBands();
    }
    const Vec2 o = blockOrigin();
    const float below = static_cast<float>(inkBelowPx_) / scale_;
    const float top = o.y - below + static_cast<float>(rasterH()) / scale_;
    const bool banded = tiles_.size() > 1;
    for (Tile& tile : tiles_) {
        const Rect local(o.x, top - static_cast<float>(tile.top + tile.rows) / scale_, static_cast<float>(blockW_) / scale_,
                         static_cast<float>(tile.rows) / scale_);
        if (banded && !renderer.showsAny(world, local)) {
            // Off screen: its pixels go, to be made again when it comes back.
            tile.texture.reset();
            tile.shown = tile.tried = false;
            continue;
        }
        if (!tile.tried) rasterise(renderer, tile);
        if (!tile.texture || !tile.shown) continue;
        const Rect uv(0, 0, static_cast<float>(blockW_), static_cast<float>(tile.rows));
        renderer.noteTextTexture(*tile.texture);
        renderer.drawTexture(*tile.texture, world, local, uv, displayedTint(state));
    }
}

std::string Label::describe() const { return "Label(\"" + text_ + "\")"; }

}  // namespace engine
