#include "engine/platform/PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

struct PdfDocument::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
};

PdfDocument::PdfDocument(const std::string& path, Size page) : cairo_(std::make_unique<Cairo>()), path_(path), page_(page) {
    cairo_->surface = cairo_pdf_surface_create((path_ + ".part").c_str(), page.width, page.height);
    if (cairo_surface_status(cairo_->surface) != CAIRO_STATUS_SUCCESS) {
        logWarning("pdf: %s cannot be written: %s", path_.c_str(), cairo_status_to_string(cairo_surface_status(cairo_->surface)));
        return;
    }
    cairo_->context = cairo_create(cairo_->surface);
}

PdfDocument::~PdfDocument() {
    if (!finished_) {
        if (cairo_->context) cairo_destroy(cairo_->context);
        if (cairo_->surface) cairo_surface_destroy(cairo_->surface);
        std::remove((path_ + ".part").c_str());
    }
}

bool PdfDocument::isOpen() const { return cairo_->context && !finished_; }

void PdfDocument::text(float x, float y, const std::string& utf8, float size, bool bold, Color3 color) {
    if (!isOpen()) return;
    cairo_t* c = cairo_->context;
    cairo_select_font_face(c, kFace, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, size);
    cairo_set_source_rgb(c, color.r / 255.0, color.g / 255.0, color.b / 255.0);
    cairo_move_to(c, x, y);
    cairo_show_text(c, utf8.c_str());
}

float PdfDocument::textWidth(const std::string& utf8, float size, bool bold) {
    if (!isOpen()) return 0;
    cairo_t* c = cairo_->context;
    cairo_select_font_face(c, kFace, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, size);
    cairo_text_extents_t extents{};
    cairo_text_extents(c, utf8.c_str(), &extents);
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
        cairo_save(c);
        cairo_translate(c, area.origin.x, area.origin.y);
        cairo_scale(c, area.size.width / w, area.size.height / h);
        cairo_set_source_surface(c, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BEST);
        cairo_paint(c);
        cairo_restore(c);
    } else {
        logWarning("pdf: the picture %s cannot be read", pngFile.c_str());
    }
    cairo_surface_destroy(image);
    return read;
}

void PdfDocument::newPage() {
    if (isOpen()) cairo_show_page(cairo_->context);
}

bool PdfDocument::finish() {
    if (!isOpen()) return false;
    cairo_show_page(cairo_->context);
    const bool drawn = cairo_status(cairo_->context) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cairo_->context);
    cairo_surface_finish(cairo_->surface);
    const bool written = cairo_surface_status(cairo_->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(cairo_->surface);
    cairo_->context = nullptr;
    cairo_->surface = nullptr;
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
