#pragma once
// Text on the scene graph, drawn with a TrueType face. Text is rasterised at the renderer's
// pixel scale so it stays sharp at any window size, while every size this class reports is in
// design units. The text is laid out again only when something that shapes it changes, and
// rasterised again only when it is drawn after such a change.
//
// No text is too long to show. A line wider than the renderer's largest texture ends in "…"
// where that texture ends (as does one wider than its fit width, see setFitWidth), and a
// block of lines taller than it is drawn in bands of rows, each band made only while some of
// it is on screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextShaper;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label;
using LabelPtr = std::shared_ptr<Label>;

class Label : public Node {
public:
    Label();
    ~Label() override;

    // `fontSize` in design units. A non-zero `dimensions` width wraps the text at that width
    // and fixes the content width; a non-zero height fixes the content height. A missing font
    // is logged (once) and gives a label that shows nothing, never null.
    static LabelPtr createWithTTF(const std::string& text, const std::string& fontFile,
                                  float fontSize, Size dimensions = {0, 0},
                                  TextHAlignment hAlignment = TextHAlignment::Left,
                                  TextVAlignment vAlignment = TextVAlignment::Top);

    // The font of text the engine makes itself (toasts, button titles, text boxes); the app
    // names its own at start-up.
    static void setDefaultFont(const std::string& fontFile);
    static const std::string& defaultFont();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The text as shown: one entry per line after explicit breaks and wrapping (empty for an
    // empty string).
    const std::vector<std::string>& lines() const { return lines_; }
    size_t getStringNumLines() const { return lines_.size(); }
    // Where line `index` sits in content space (design units, y up); empty when out of range.
    Rect lineBounds(size_t index) const;

    void setFontFile(const std::string& file);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Fill colour of the glyphs (the node colour tints fill and outline alike).
    void setTextColor(Color4 color);
    Color4 getTextColor() const { return textColor_; }
    // An outline `width` design units thick around every glyph; the content grows by twice
    // the width each way. A width of 0 or less removes it.
    void enableOutline(Color4 color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineWidth() const { return outlineWidth_; }

    // Fixed width and wrapping at it (0: free width, no wrapping).
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    // Wrapping at `width` while the content width stays that of the longest line (0: off).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Extra space between lines, design units (may be negative).
    void setLineSpacing(float extra);
    float getLineSpacing() const { return lineSpacing_; }
    // Distance from one line's top to the next; 0 goes back to the default, about 1.2 times the
    // font size (never less than the face's letters need).
    void setLineHeight(float height);
    float getLineHeight() const;

    // Shrinks the text from its font size down to `smallest` times it, as far as needed for
    // its widest line to be no wider than `width` (0: off); a line still too wide at the
    // smallest size ends in "…" at `width`. It holds for every text the label is given later,
    // so a name set anew fits as well.
    void setFitWidth(float width, float smallest = 0.4f);
    float getFitWidth() const { return fitWidth_; }
    // Shrinks wrapped text the same way until it takes at most `lines` lines (0: off).
    void setMaxLines(size_t lines, float smallest = 0.4f);
    // The size the text is drawn at once it is fitted (the font size when it fits as it is).
    float getShownFontSize() const;

    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

    // Number of times the text (or a band of it) was rasterised (tests check nothing happens
    // per frame).
    unsigned rasterCount() const { return rasterCount_; }
    // The texture the text is written into; it may be larger than the text and is kept while
    // new text fits, so changing text does not allocate one every time. For text drawn in
    // bands, the top band's (null while that band is off screen).
    const Texture* texture() const { return tiles_.empty() ? nullptr : tiles_.front().texture.get(); }
    // The bands the text is drawn in (1 unless it is taller than the largest texture) and how
    // many of them hold a texture now.
    size_t bandCount() const { return tiles_.size(); }
    size_t bandsHeld() const;
    // The ending of a shortened line.
    static constexpr const char* kEllipsis = "\u2026";

private:
    struct Line {
        std::string text;
        int x = 0, y = 0;  // in the rasterised block, pixels, y down, before the outline margin
        int width = 0;
    };

    // One band of the rasterised block: rows [top, top + rows).
    struct Tile {
        TexturePtr texture;
        int top = 0, rows = 0;
        int usedW = 0, usedH = 0;  // texture pixels the last text may have covered
        bool shown = false;        // the texture holds the current text
        bool tried = false;        // made ready (or failed to be) since the text changed
    };
    // Rows of a band when the block is taller than the largest texture.
    static constexpr int kBandRows = 1024;

    struct Ink {
        int ascent = 0, descent = 0;  // pixels above and below the baseline
    };
    static Ink inkOf(TTF_Font* font);
    static constexpr float kLineHeightFactor = 1.2f;

    void relayout();
    void relayoutAt(float scale, int largestSide);
    // `widthPx` above 0: lines wider than it end in "…" (as those wider than the largest
    // texture always do).
    void layoutAt(int pixelSize, int widthPx = 0);
    bool fits() const;
    bool tooWide() const;
    int fitWidthPx() const;
    static std::string shortened(const TextShaper& font, const std::string& line, int widthPx);
    void wrapParagraph(const TextShaper& font, const std::string& paragraph, int wrapPx);
    void breakWord(const TextShaper& font, const std::string& word, int wrapPx, std::string& line);
    int rasterH() const { return inkAbovePx_ + blockH_ + inkBelowPx_; }
    void splitIntoBands();
    void rasterise(Renderer& renderer, Tile& tile);
    bool ensureTexture(Renderer& renderer, Tile& tile);
    Vec2 blockOrigin() const;  // bottom-left of the text block in content space

    std::string text_, fontFile_;
    float fontSize_ = 12;
    Size dimensions_{};
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineSpacing_ = 0, lineHeight_ = 0;
    float fitWidth_ = 0, smallest_ = 0.4f;
    size_t maxLines_ = 0;
    Color4 textColor_{255, 255, 255, 255};
    Color4 outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;

    // Layout, at `scale_` pixels per design unit.
    float scale_ = 1;
    int limitPx_ = 0;  // the largest texture side of the renderer laid out for
    int pixelSize_ = 0, outlinePx_ = 0, lineHeightPx_ = 0;
    int blockW_ = 0, blockH_ = 0;  // the line boxes, pixels, outline margin included
    int baselinePx_ = 0;           // from a line box's top
    int inkAbovePx_ = 0, inkBelowPx_ = 0;  // glyphs reaching out of the block
    float faceLineHeight_ = 0;     // design units
    std::vector<Line> layout_;
    std::vector<std::string> lines_;

    std::vector<Tile> tiles_;
    bool toldShortened_ = false;  // the log has heard that a line was cut at the texture's end
    bool rasterDirty_ = true;
    unsigned rasterCount_ = 0;
};

}  // namespace engine
