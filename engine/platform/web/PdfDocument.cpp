// The page's documents: the page is built without a PDF writer, so a document never opens. It
// says so once in the log, and every caller takes it as a document that could not be made (the
// parent's report keeps its CSV, the certificate keeps its PNG).
#include "engine/platform/PdfDocument.h"

#include "engine/base/Log.h"

namespace engine {

struct PdfDocument::Cairo {};

PdfDocument::PdfDocument(const std::string& path, Size page, const std::string&)
    : cairo_(std::make_unique<Cairo>()), path_(path), page_(page) {
    logWarning("pdf: %s is not made: this build writes no PDF documents", path_.c_str());
}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::isOpen() const { return false; }
void PdfDocument::text(float, float, const std::string&, float, bool, Color3) {}
float PdfDocument::textWidth(const std::string&, float, bool) { return 0; }
void PdfDocument::box(Rect, Color3) {}
bool PdfDocument::picture(const std::string&, Rect) { return false; }
void PdfDocument::newPage() {}
bool PdfDocument::finish() {
    finished_ = true;
    return false;
}

}  // namespace engine
