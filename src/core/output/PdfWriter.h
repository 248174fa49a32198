#pragma once
// A minimal PDF 1.3 file in which every page is one full-page JPEG image: a catalog, a page
// tree, and per page a page object, a content stream and an image object, then the
// cross-reference table and trailer. Pages are written as they come, so a long album never
// needs more than one page in memory; the page count is known from the start. Given an
// output ICC profile, the file is PDF 1.4 with the profile as its output intent (object 3)
// and every image tagged with it. A page with bleed gets a trim box inside its media box.
//
//     PdfWriter pdf(sink, pageCount);
//     for (each page) pdf.addPage(page);   // in album order
//     pdf.finish();

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

struct PdfPage {
    std::string_view jpeg; // the page's picture, encoded as JPEG
    int pixelWidth = 0;    // of the picture
    int pixelHeight = 0;
    double widthPoints = 0; // of the page, bleed included
    double heightPoints = 0;
    double bleedPoints = 0; // on every side, beyond the trim
};

// Page size in points of a picture rendered at `dpi` pixels per inch.
double pdfPoints(int pixels, double dpi);

class PdfWriter {
public:
    // Receives the file's bytes in order.
    using Sink = std::function<void(std::string_view)>;

    // `outputProfile`: an RGB ICC profile the pages are drawn in, named `profileName`; none
    // for sRGB.
    PdfWriter(Sink sink, int pageCount, std::string_view outputProfile = {}, std::string_view profileName = {});

    // Writes the next page; more pages than announced are ignored.
    void addPage(const PdfPage& page);
    // Writes the cross-reference table and the trailer; the file ends with "%%EOF" and no line
    // feed after it.
    void finish();

    std::uint64_t bytesWritten() const { return written_; }

private:
    void write(std::string_view bytes);
    void beginObject(int number);
    void endObject();

    Sink sink_;
    int pageCount_;
    int firstPage_ = 3; // object number of the first page
    bool tagged_ = false;
    int pagesWritten_ = 0;
    std::uint64_t written_ = 0;
    std::vector<std::uint64_t> offsets_; // of objects 1, 2, … in order
};

} // namespace quillory
