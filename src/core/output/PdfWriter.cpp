/*
 * Streams a PDF with one JPEG per page to a sink in a single pass, never going back to earlier
 * bytes. The constructor writes the header, catalogue, page list and optional colour profile, each
 * addPage writes three objects, and finish writes the cross-reference table. write counts the
 * bytes sent and beginObject notes where each object starts, which is what finish needs. The page
 * list names its pages in advance, so addPage has to be called once for each announced page,
 * followed by a single finish.
 */
#include "output/PdfWriter.h"

#include "document/RandomIds.h"

#include <cmath>
#include <cstdio>

namespace quillory {

namespace {

// Numbers in the shortest form that reads back as the same double: 1440, 1133.76.
std::string number(double value)
{
    return shortestDecimal(value);
}

// A PDF literal string: printable ASCII kept, parentheses and backslashes escaped, anything
// else written as an octal escape.
std::string pdfText(std::string_view text)
{
    std::string out = "(";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            // Three digits are written each time, so a digit that follows in the text is not read
            // as part of the escape. The byte 0xE9 becomes \351.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", unsigned(u));
            out += escaped;
        }
    }
    return out + ")";
}

} // namespace

double pdfPoints(int pixels, double dpi)
{
    // 6000 pixels at 300 dpi are 20 inches, or 1440 points.
    return pixels / dpi * 72;
}

PdfWriter::PdfWriter(Sink sink, int pageCount, std::string_view outputProfile, std::string_view profileName)
    : sink_(std::move(sink))
    , pageCount_(pageCount < 0 ? 0 : pageCount)
    , firstPage_(outputProfile.empty() ? 3 : 4)
    , tagged_(!outputProfile.empty())
{
    // The sink is already called from here, so it must be ready when the writer is constructed.
    write(tagged_ ? "%PDF-1.4\n" : "%PDF-1.3\n");
    beginObject(1);
    if (tagged_)
        write("<< /Type /Catalog /Pages 2 0 R /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier "
              + pdfText(profileName) + " /Info " + pdfText(profileName) + " /DestOutputProfile 3 0 R >>] >>");
    else
        write("<< /Type /Catalog /Pages 2 0 R >>");
    endObject();
    beginObject(2);
    std::string kids;
    for (int i = 0; i < pageCount_; ++i) {
        if (i > 0)
            kids += ' ';
        // Must agree with the numbering in addPage: without a profile, the third page is object 3
        // + 3 × 2 = 9.
        kids += std::to_string(firstPage_ + 3 * i) + " 0 R";
    }
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount_) + " >>");
    endObject();
    if (tagged_) {
        beginObject(3);
        // /Length covers the profile alone, not the line break before endstream. /N 3 declares
        // three colour components, so the profile must have three.
        write("<< /N 3 /Length " + std::to_string(outputProfile.size()) + " >>\nstream\n");
        write(outputProfile);
        write("\nendstream");
        endObject();
    }
}

void PdfWriter::addPage(const PdfPage& page)
{
    // Further pages are ignored, because /Kids and /Count have already been written.
    if (pagesWritten_ >= pageCount_)
        return;
    const int k = firstPage_ + 3 * pagesWritten_;
    const std::string width = number(page.widthPoints);
    const std::string height = number(page.heightPoints);

    std::string boxes = "/MediaBox [0 0 " + width + " " + height + "]";
    if (page.bleedPoints > 0) {
        // To a ten-thousandth of a point, so that 1457.28 − 8.64 reads 1448.64.
        const auto rounded = [](double value) { return number(std::round(value * 10000) / 10000); };
        const double b = page.bleedPoints;
        const std::string media = "[0 0 " + rounded(page.widthPoints) + " " + rounded(page.heightPoints) + "]";
        boxes = "/MediaBox " + media + " /BleedBox " + media + " /TrimBox [" + rounded(b) + " " + rounded(b) + " "
                + rounded(page.widthPoints - b) + " " + rounded(page.heightPoints - b) + "]";
    }
    beginObject(k);
    write("<< /Type /Page /Parent 2 0 R " + boxes + " /Resources << /XObject << /Im0 " + std::to_string(k + 2)
          + " 0 R >> >> /Contents " + std::to_string(k + 1) + " 0 R >>");
    endObject();

    // An image fills a unit square in PDF, so the matrix scales it to the full page in points.
    const std::string content = "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q";
    beginObject(k + 1);
    write("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    endObject();

    beginObject(k + 2);
    write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.pixelWidth) + " /Height "
          + std::to_string(page.pixelHeight) + " /ColorSpace " + (tagged_ ? "[/ICCBased 3 0 R]" : "/DeviceRGB")
          + " /BitsPerComponent 8 /Filter /DCTDecode /Length " + std::to_string(page.jpeg.size()) + " >>\nstream\n");
    // The JPEG goes in unchanged, since /DCTDecode leaves the decoding to the reader.
    write(page.jpeg);
    write("\nendstream");
    endObject();
    ++pagesWritten_;
}

void PdfWriter::finish()
{
    // Taken before the table is written, because startxref must point at its first byte.
    const std::uint64_t table = written_;
    // One more than the objects written, for the free entry 0 that heads the table.
    const std::size_t entries = offsets_.size() + 1;
    std::string xref = "xref\n0 " + std::to_string(entries) + "\n0000000000 65535 f \n";
    for (const std::uint64_t offset : offsets_) {
        char entry[32];
        // Each entry has to be exactly 20 bytes, including the space before the line break, as
        // readers find entries by position.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        xref += entry;
    }
    write(xref);
    write("trailer\n<< /Size " + std::to_string(entries) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF");
}

void PdfWriter::write(std::string_view bytes)
{
    sink_(bytes);
    // Bytes sent to the sink by another route would shift the offsets recorded afterwards.
    written_ += bytes.size();
}

void PdfWriter::beginObject(int number)
{
    // The table lists offsets by position, so objects must begin in the order 1, 2, 3 and so on;
    // `number` is only printed.
    offsets_.push_back(written_);
    write(std::to_string(number) + " 0 obj\n");
}

void PdfWriter::endObject()
{
    write("\nendobj\n");
}

} // namespace quillory
