#pragma once
// A printable document: pages of a fixed size in points (1/72 inch), with text, filled boxes
// and pictures placed from the top-left corner of the page. It is written to "<path>.part" and
// takes its name only once whole, so a reader never finds half a document.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class PdfDocument {
public:
    // A4, portrait.
    static constexpr Size kA4{595.276f, 841.890f};
    // `fontFile`: the TrueType face the text is set in (bold is drawn from it); "" for a
    // document without text.
    PdfDocument(const std::string& path, Size page = kA4, const std::string& fontFile = "");
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    bool isOpen() const;
    Size pageSize() const { return page_; }

    // `x`, `y`: the start of the text's baseline.
    void text(float x, float y, const std::string& utf8, float size, bool bold = false, Color3 color = {0, 0, 0});
    // The width `utf8` takes at `size`.
    float textWidth(const std::string& utf8, float size, bool bold = false);
    void box(Rect area, Color3 color);
    // A PNG file scaled into `area`; false when it cannot be read.
    bool picture(const std::string& pngFile, Rect area);
    void newPage();
    // Ends the document and gives it its name; false when any of it could not be written.
    bool finish();

private:
    struct Cairo;
    std::unique_ptr<Cairo> cairo_;
    std::string path_;
    Size page_;
    bool finished_ = false;
};

}  // namespace engine
