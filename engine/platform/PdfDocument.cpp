/*
 * Draws through one cairo context onto a PDF surface that writes to a ".part" file. The
 * constructor opens surface, context and fonts; if the surface fails there is no context, and
 * isOpen() turns every later drawing call into a no-op. Drawing goes to the current page until
 * newPage() or finish() emits it. finish() must be called to keep the document, as the destructor
 * deletes the partial file of an unfinished one.
 */
#include "engine/platform/PdfDocument.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

// The text is set in a face read from the game's own font file, not looked up among the
// system's fonts, so every device prints the same letters.
namespace {

FT_Library freeType() {
    // Set up once, on first use; a failed start stays null and is not tried again, so faceOf()
    // then fails for each font.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Cairo identifies user data by the address of this key; its content is never used.
const cairo_user_data_key_t kFaceKey{};

// A cairo face of its own FreeType face, which goes with it when cairo lets it go (cairo may
// keep a face after the document that used it is gone).
cairo_font_face_t* faceOf(const std::string& file, bool bold) {
    FT_Face face = nullptr;
    if (!freeType() || FT_New_Face(freeType(), file.c_str(), 0, &face) != 0) return nullptr;
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face, 0);
    // From here cairo owns the FreeType face and closes it with the last reference. If attaching
    // fails, that callback was never registered, so the face is closed by hand, after the cairo
    // face that uses it.
    if (cairo_font_face_set_user_data(made, &kFaceKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        FT_Done_Face(face);
        return nullptr;
    }
    if (bold) cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
    return made;
}

}  // namespace

struct PdfDocument::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;

    void loadFont(const std::string& file) {
        if (file.empty()) return;
        regular = faceOf(file, false);
        // Opened a second time rather than shared, so that the synthesized bold set on this face
        // leaves the regular one alone.
        bold = faceOf(file, true);
        if (!regular || !bold) logWarning("pdf: the font %s cannot be read; the document has no text", file.c_str());
    }
    // Safe to repeat, as the pointers are nulled: finish() calls it and the destructor calls it
    // again.
    void release() {
        if (context) cairo_destroy(context);
        if (surface) cairo_surface_destroy(surface);
        context = nullptr;
        surface = nullptr;
        if (regular) cairo_font_face_destroy(regular);
        if (bold) cairo_font_face_destroy(bold);
        regular = bold = nullptr;
    }
};

PdfDocument::PdfDocument(const std::string& path, Size page, const std::string& fontFile)
    : cairo_(std::make_unique<Cairo>()), path_(path), page_(page) {
    cairo_->surface = cairo_pdf_surface_create((path_ + ".part").c_str(), page.width, page.height);
    if (cairo_surface_status(cairo_->surface) != CAIRO_STATUS_SUCCESS) {
        logWarning("pdf: %s cannot be written: %s", path_.c_str(), cairo_status_to_string(cairo_surface_status(cairo_->surface)));
        return;
    }
    cairo_->context = cairo_create(cairo_->surface);
    cairo_->loadFont(fontFile);
}

PdfDocument::~PdfDocument() {
    // Comes before the removal because destroying the surface can still write to the file.
    cairo_->release();
    if (!finished_) std::remove((path_ + ".part").c_str());
}

bool PdfDocument::isOpen() const { return cairo_->context && !finished_; }

void PdfDocument::text(float x, float y, const std::string& utf8, float size, bool bold, Color3 color) {
    if (!isOpen() || !cairo_->regular || !cairo_->bold) return;
    cairo_t* c = cairo_->context;
    cairo_set_font_face(c, bold ? cairo_->bold : cairo_->regular);
    cairo_set_font_size(c, size);
    // Channels run from 0 to 255 and cairo wants 0 to 1: 51 becomes 0.2.
    cairo_set_source_rgb(c, color.r / 255.0, color.g / 255.0, color.b / 255.0);
    cairo_move_to(c, x, y);
    cairo_show_text(c, utf8.c_str());
}

float PdfDocument::textWidth(const std::string& utf8, float size, bool bold) {
    if (!isOpen() || !cairo_->regular || !cairo_->bold) return 0;
    cairo_t* c = cairo_->context;
    cairo_set_font_face(c, bold ? cairo_->bold : cairo_->regular);
    cairo_set_font_size(c, size);
    cairo_text_extents_t extents{};
    cairo_text_extents(c, utf8.c_str(), &extents);
    // The advance, not the inked width, so trailing spaces count and a following text can start at
    // x plus this value.
    return static_cast<float>(extents.x_advance);
}

void PdfDocument::box(Rect area, Color3 color) {
    if (!isOpen()) return;
    cairo_t* c = cairo_->context;
    cairo_set_source_rgb(c, color.r / 255.0, color.g / 255.0, color.b / 255.0);
    cairo_rectangle(c, area.origin.x, area.origin.y, area.size.width, area.size.height);
    cairo_fill(c);
}

bool PdfDocument::picture(const std::string& pngFile, Rect area) {
    if (!isOpen()) return false;
    cairo_surface_t* image = cairo_image_surface_create_from_png(pngFile.c_str());
    const bool read = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (read) {
        const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
        cairo_t* c = cairo_->context;
        // Keeps the shift and scale below from reaching later drawing calls.
        cairo_save(c);
        cairo_translate(c, area.origin.x, area.origin.y);
        // Width and height scale separately, so the picture fills the area even if its proportions
        // change: 200 by 100 pixels in a 100 by 100 area scale by 0.5 and 1. This must precede
        // setting the source, which is fixed to the coordinates in force at that moment.
        cairo_scale(c, area.size.width / w, area.size.height / h);
        cairo_set_source_surface(c, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BEST);
        cairo_paint(c);
        cairo_restore(c);
    } else {
        logWarning("pdf: the picture %s cannot be read", pngFile.c_str());
    }
    // Needed after a failed read too: cairo then returns an error surface, not null.
    cairo_surface_destroy(image);
    return read;
}

void PdfDocument::newPage() {
    if (isOpen()) cairo_show_page(cairo_->context);
}

bool PdfDocument::finish() {
    if (!isOpen()) return false;
    // Emits the page being drawn, so the last page needs no newPage() of its own.
    cairo_show_page(cairo_->context);
    // A cairo context keeps its first error, so this one check covers all the drawing calls before
    // it.
    const bool drawn = cairo_status(cairo_->context) == CAIRO_STATUS_SUCCESS;
    // Flushes the rest of the file; the surface status is read only afterwards, since a late write
    // error shows up here.
    cairo_surface_finish(cairo_->surface);
    const bool written = cairo_surface_status(cairo_->surface) == CAIRO_STATUS_SUCCESS;
    cairo_->release();
    // Set even if the steps below fail: the document is closed either way, and this function
    // removes the partial file itself.
    finished_ = true;
    const std::string part = path_ + ".part";
    if (!drawn || !written || std::rename(part.c_str(), path_.c_str()) != 0) {
        logWarning("pdf: %s could not be written whole", path_.c_str());
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
