/*
 * Checks the exact bytes that a PdfWriter hands to its sink. The helper pdfOf adds the pages in
 * order, calls finish and returns the gathered output, which the tests compare with literal text
 * or search for single objects. Input pages are built from pixel sizes and a resolution, so the
 * expected sizes in points follow from the dpi.
 */
#include "output/PdfWriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace quillory;

namespace {

std::string pdfOf(const std::vector<PdfPage>& pages)
{
    std::string out;
    // The page count goes in before the first page because the page tree, with its /Kids and
    // /Count, is written ahead of the pages.
    PdfWriter pdf([&](std::string_view bytes) { out.append(bytes); }, static_cast<int>(pages.size()));
    for (const auto& page : pages)
        pdf.addPage(page);
    pdf.finish();
    return out;
}

PdfPage page(const char* jpeg, int w, int h, double dpi)
{
    return PdfPage{jpeg, w, h, pdfPoints(w, dpi), pdfPoints(h, dpi)};
}

TEST(PdfWriter, OnePageHasFiveObjectsAndExactOffsets)
{
    const std::string pdf = pdfOf({page("JPEGDATA", 6000, 3000, 300)});
    // 6000 pixels at 300 dpi are 6000 × 72 / 300 = 1440 points. The content /Length of 31 runs
    // from q to Q and leaves out the line feed before endstream.
    const std::string expected = "%PDF-1.3\n"
                                 "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                                 "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                                 "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1440 720] /Resources << /XObject << "
                                 "/Im0 5 0 R >> >> /Contents 4 0 R >>\nendobj\n"
                                 "4 0 obj\n<< /Length 31 >>\nstream\nq 1440 0 0 720 0 0 cm /Im0 Do Q\nendstream\nendobj\n"
                                 "5 0 obj\n<< /Type /XObject /Subtype /Image /Width 6000 /Height 3000 /ColorSpace /DeviceRGB "
                                 "/BitsPerComponent 8 /Filter /DCTDecode /Length 8 >>\nstream\nJPEGDATA\nendstream\nendobj\n";
    ASSERT_EQ(pdf.substr(0, expected.size()), expected);

    // Every table entry is 20 bytes and points at its object; the first object is at 9.
    const std::string rest = pdf.substr(expected.size());
    EXPECT_EQ(rest.substr(0, 35), "xref\n0 6\n0000000000 65535 f \n000000");
    EXPECT_NE(rest.find("0000000009 00000 n \n"), std::string::npos);
    const std::regex entry("([0-9]{10}) 00000 n \n");
    int object = 1;
    // The free entry for object 0 does not match the pattern, so counting starts at 1 and ends at
    // 6 after five matches. The 6 added to the digits is the length of " 0 obj".
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), entry); it != std::sregex_iterator(); ++it, ++object)
        EXPECT_EQ(pdf.compare(std::stoul((*it)[1]), std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0)
            << object;
    EXPECT_EQ(object, 6);
    const std::string tail =
        std::string("trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n").append(std::to_string(expected.size())) + "\n%%EOF";
    EXPECT_EQ(pdf.substr(pdf.size() - tail.size()), tail) << "no line feed after %%EOF";
}

TEST(PdfWriter, PagesNumbersAndSizes)
{
    // Each page takes three numbers in a row: page, contents, image. The third page therefore has
    // 9, 10 and 11, and /Size is 12 because it counts object 0 too.
    const std::string pdf = pdfOf({page("a", 10, 10, 72), page("b", 10, 10, 72), page("c", 7200, 2400, 300)});
    EXPECT_NE(pdf.find("<< /Type /Pages /Kids [3 0 R 6 0 R 9 0 R] /Count 3 >>"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 1728 576] /Resources << /XObject << /Im0 11 0 R >> >> /Contents 10 0 R"),
              std::string::npos);
    EXPECT_NE(pdf.find("11 0 obj\n<< /Type /XObject /Subtype /Image /Width 7200 /Height 2400"), std::string::npos);
    EXPECT_NE(pdf.find("<< /Size 12 /Root 1 0 R >>"), std::string::npos);
    // A fractional page size in its shortest form.
    EXPECT_EQ(pdfOf({PdfPage{"x", 1, 1, 1133.76, 566.88}}).find("/MediaBox [0 0 1133.76 566.88]") != std::string::npos, true);
}

} // namespace
