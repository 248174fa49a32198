// Image files made to hurt the decoder: forged lengths and sizes, pictures far larger than
// their files, data that stops early, nothing at all.
#include "gui/QtImages.h"
#include "imaging/DataEndsEarly.h"
#include "imaging/DecodeBudget.h"
#include "imaging/ImageDecoder.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include "imaging/ImagingFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

// The chunks of a PNG file Qt wrote, in order, as (offset, length) pairs.
QList<std::pair<qsizetype, qsizetype>> chunksOf(const QByteArray& png)
{
    QList<std::pair<qsizetype, qsizetype>> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto* b = reinterpret_cast<const uchar*>(png.constData() + at);
        const qsizetype length = (qsizetype(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        chunks.append({at, length + 12});
        at += length + 12;
    }
    return chunks;
}

// Lowers the process's decode budget for one test.
class BudgetOf {
public:
    explicit BudgetOf(quint64 bytes)
        : saved_(DecodeBudget::shared().capacity())
    {
        DecodeBudget::shared().setCapacity(bytes);
    }
    ~BudgetOf() { DecodeBudget::shared().setCapacity(saved_); }

private:
    quint64 saved_;
};

// A 35-byte GIF whose screen and frame are side x side pixels, with almost no image data.
QByteArray hugeCanvasGif(int side)
{
    const char size[4] = {char(side & 0xff), char(side >> 8), char(side & 0xff), char(side >> 8)};
    QByteArray gif("GIF89a");
    gif += QByteArray(size, 4) + QByteArray(3, '\0');                          // screen, no colour table
    gif += QByteArray("\x2c\0\0\0\0", 5) + QByteArray(size, 4) + '\0';         // the frame
    gif += QByteArray("\x02\x08\x44\x01\x00\x00\x00\x00\x00\x00\x00\x3b", 12); // a scrap of data
    return gif;
}

// Premultiplied, so pixels of no coverage compare equal whatever colour they carry.
QImage comparable(const QImage& image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
}

} // namespace

TEST(HostileImageTest, PngChunksMustFitInTheFile)
{
    const QByteArray png = encodeWithQt(photoLikeImage(40, 30), "png");
    const auto chunks = chunksOf(png);
    ASSERT_GE(chunks.size(), 3);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const QByteArray text = pngChunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(400, 'x'), 0x7ffffff0u);
    const struct {
        const char* name;
        QByteArray file;
        const char* error;
    } cases[] = {
        {"text chunk claiming 2 GB", png.left(idat) + text + png.mid(idat),
         "Corrupt PNG: a chunk claims more bytes than the file holds"},
        {"length above 2^31 - 1", png.left(idat) + pngChunk("tEXt", "a", 0x80000001u) + png.mid(idat),
         "Corrupt PNG: a chunk length is out of range"},
        {"image data cut short", png.left(idat + 20), "Corrupt PNG: a chunk claims more bytes than the file holds"},
        {"cut in a chunk header", png.left(idat + 6), "Corrupt PNG: the file ends inside a chunk header"},
        {"header chunk cut short", png.left(30), "Corrupt PNG: a chunk claims more bytes than the file holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenditionResult result = makeRendition(c.file, 100, 0);
        EXPECT_EQ(result.error, QString::fromLatin1(c.error));
        EXPECT_TRUE(result.bytes.isEmpty());
    }
    // Bytes after the end chunk are not chunks; a file ending on a chunk boundary is walked
    // to its end.
    EXPECT_TRUE(makeRendition(png + QByteArray(7, '\xff'), 100, 0).ok());
    const QByteArray withoutEnd = png.left(chunks.last().first);
    EXPECT_TRUE(makeRendition(withoutEnd, 100, 0).ok()) << makeRendition(withoutEnd, 100, 0).error.toStdString();
}

// libpng's rows match Qt's reading of the same files, for every colour type and depth.
TEST(HostileImageTest, PngRowsMatchQtsReader)
{
    const QImage photo = photoLikeImage(37, 23);
    QImage withAlpha = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < withAlpha.height(); ++y)
        for (int x = 0; x < withAlpha.width(); ++x)
            withAlpha.setPixelColor(
                x, y, QColor::fromRgba((withAlpha.pixelColor(x, y).rgb() & 0xffffffu) | ((quint32(x * 7 + y) % 256) << 24)));
    QImage mono(37, 23, QImage::Format_Mono);
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            mono.setPixel(x, y, (x * y) % 3 == 0 ? 1 : 0);
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"rgb", encodeWithQt(photo, "png")},
        {"rgba", encodeWithQt(withAlpha, "png")},
        {"grey", encodeWithQt(photo.convertToFormat(QImage::Format_Grayscale8), "png")},
        {"16-bit grey", encodeWithQt(photo.convertToFormat(QImage::Format_Grayscale16), "png")},
        {"16-bit rgb", encodeWithQt(photo.convertToFormat(QImage::Format_RGBX64), "png")},
        {"16-bit rgba", encodeWithQt(withAlpha.convertToFormat(QImage::Format_RGBA64), "png")},
        {"palette", encodeWithQt(photo.convertToFormat(QImage::Format_Indexed8), "png")},
        {"palette with alpha", encodeWithQt(withAlpha.convertToFormat(QImage::Format_Indexed8), "png")},
        {"one bit", encodeWithQt(mono, "png")},
        {"interlaced", interlacedPng(withAlpha)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedImage ours = decodeImage(c.file, 1000);
        ASSERT_TRUE(ours.error.isEmpty()) << ours.error.toStdString();
        const QImage qt = decode(c.file);
        ASSERT_EQ(ours.image.size(), qt.size());
        EXPECT_EQ(ours.hasAlpha(), qt.hasAlphaChannel());
        EXPECT_EQ(ours.image, qt.convertToFormat(ours.image.format()));
        EXPECT_FALSE(ours.truncated);
    }
}

// giflib's first frame, placed on its screen, matches Qt's reading of the same files. An
// interlaced frame is held to Qt's reading of the same frame written without interlacing:
// Qt misplaces the rows of an interlaced frame that runs past the screen's lower edge.
TEST(HostileImageTest, GifRowsMatchQtsReader)
{
    const QList<QRgb> palette = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(240, 240, 0)};
    const auto pattern = [](QSize size) {
        std::vector<uchar> indexes(size_t(size.width() * size.height()));
        for (size_t i = 0; i < indexes.size(); ++i)
            indexes[i] = uchar((i * 7 / 5) % 4);
        return indexes;
    };
    const auto gifOf = [&](QSize screen, QRect frame, int transparent, bool interlaced) {
        return GifPicture{screen, frame, palette, 3, transparent, interlaced, pattern(frame.size())};
    };
    const struct {
        const char* name;
        GifPicture gif;
    } cases[] = {
        {"whole screen", gifOf({21, 13}, {0, 0, 21, 13}, -1, false)},
        {"transparent colour", gifOf({21, 13}, {0, 0, 21, 13}, 2, false)},
        {"frame inside the screen", gifOf({30, 20}, {5, 4, 11, 9}, -1, false)},
        {"frame inside the screen, transparent", gifOf({30, 20}, {5, 4, 11, 9}, 1, false)},
        {"interlaced", gifOf({21, 19}, {0, 0, 21, 19}, -1, true)},
        {"frame past the screen's edges", gifOf({20, 12}, {12, 6, 15, 11}, -1, false)},
        {"interlaced frame past the edges", gifOf({20, 12}, {12, 6, 15, 11}, -1, true)},
        {"frame wholly beside the screen", gifOf({20, 12}, {24, 2, 6, 5}, -1, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = gifFile(c.gif);
        const DecodedImage ours = decodeImage(file, 1000);
        ASSERT_TRUE(ours.error.isEmpty()) << ours.error.toStdString();
        GifPicture sequential = c.gif;
        sequential.interlaced = false;
        const QImage qt = decode(gifFile(sequential));
        ASSERT_EQ(ours.image.size(), qt.size());
        EXPECT_EQ(ours.hasAlpha(), qt.hasAlphaChannel());
        EXPECT_EQ(comparable(ours.image), comparable(qt));
        EXPECT_FALSE(ours.truncated);
    }
}

TEST(HostileImageTest, DecodeBudgetWaitsAndRefuses)
{
    DecodeBudget budget(100);
    EXPECT_FALSE(budget.reserve(101).granted());
    DecodeBudget::Lease first = budget.reserve(60);
    ASSERT_TRUE(first.granted());
    EXPECT_EQ(budget.inUse(), 60u);

    std::atomic<bool> second{false};
    std::thread waiter([&] {
        const DecodeBudget::Lease lease = budget.reserve(60);
        second = lease.granted();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second) << "60 + 60 bytes do not fit in 100";
    first.release();
    waiter.join();
    EXPECT_TRUE(second);
    EXPECT_EQ(budget.inUse(), 0u);
    EXPECT_GE(DecodeBudget::shared().capacity(), physicalMemoryBytes() / 4 - 1);
}

// Small files that decode to huge pictures are read row by row, so a budget far smaller
// than their pictures holds them; a picture only a whole decode can read is refused when
// the budget cannot hold it, with the text of pictures above the pixel cap.
TEST(HostileImageTest, HugePicturesInSmallFilesStayWithinTheBudget)
{
    const QByteArray bmp = encodeWithQt(QImage(3000, 2000, QImage::Format_RGB32), "bmp");
    const BudgetOf budget(16u << 20);
    const struct {
        const char* name;
        QByteArray file;
        bool truncated;
    } cases[] = {
        {"GIF of 8000 x 8000 in 35 bytes", hugeCanvasGif(8000), true},
        {"16-bit RGBA PNG of 3000 x 3000", zeroRgba64Png(3000, 3000), false},
        {"CMYK JPEG header claiming 15800 x 15800", jpegClaiming(cmykJpeg(16, 16), 15800, 15800), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenditionResult result = makeRendition(c.file, 400, 0);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_TRUE(isCompleteRendition(result.bytes));
        EXPECT_EQ(result.truncated, c.truncated);
    }
    EXPECT_EQ(hugeCanvasGif(8000).size(), 35);

    const RenditionResult refused = makeRendition(bmp, 400, 0);
    EXPECT_EQ(refused.error, QStringLiteral("image is too large: 3000 x 2000 pixels exceeds the limit of 250 megapixels"));
    EXPECT_EQ(DecodeBudget::shared().inUse(), 0u);
}

// Decodes that do not fit together take turns and all succeed.
TEST(HostileImageTest, ConcurrentDecodesShareTheBudget)
{
    const QByteArray bmp = encodeWithQt(photoLikeImage(1200, 800), "bmp");
    const BudgetOf budget(8u << 20); // one 3.8 MB decode and its stages at a time
    std::vector<RenditionResult> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&] { result = makeRendition(bmp, 200, 0); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(DecodeBudget::shared().inUse(), 0u);
}

TEST(HostileImageTest, DataEndingEarlyIsShownAndSaidSo)
{
    const QImage photo = photoLikeImage(320, 240);
    const QByteArray baseline = cameraJpeg(photo);
    const QByteArray progressive = progressiveJpeg(photo);
    const QByteArray png = encodeWithQt(photo, "png");
    const qsizetype secondData = png.indexOf("IDAT", png.indexOf("IDAT") + 4) - 4;
    ASSERT_GT(secondData, 0) << "the image data spans several chunks";
    GifPicture gif{{64, 48}, {0, 0, 64, 48}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 0, -1, false, {}};
    for (int i = 0; i < 64 * 48; ++i)
        gif.indexes.push_back(uchar((i * 31 / 7) % 2));
    const QByteArray gifBytes = gifFile(gif);

    const struct {
        const char* name;
        QByteArray whole;
        QByteArray cut;
    } cases[] = {
        {"baseline JPEG", baseline, baseline.left(baseline.size() / 2)},
        {"progressive JPEG", progressive, progressive.left(progressive.size() / 2)},
        {"PNG without its later data chunks", png, png.left(secondData)},
        {"GIF", gifBytes, gifBytes.left(gifBytes.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenditionResult whole = makeRendition(c.whole, 100, 0);
        EXPECT_TRUE(whole.ok());
        EXPECT_FALSE(whole.truncated);
        const RenditionResult cut = makeRendition(c.cut, 100, 0);
        EXPECT_TRUE(cut.ok()) << cut.error.toStdString();
        EXPECT_TRUE(cut.truncated);
        EXPECT_TRUE(isCompleteRendition(cut.bytes));
        // Callers that decode by other means ask the row decoders alone.
        EXPECT_FALSE(dataEndsEarly(c.whole));
        EXPECT_TRUE(dataEndsEarly(c.cut));
    }
    EXPECT_FALSE(dataEndsEarly(encodeWithQt(photo, "bmp").left(1000))) << "only the row decoders can tell";
    EXPECT_FALSE(dataEndsEarly(QByteArray("\xFF\xD8 not a picture")));
}

namespace {
std::mutex warningsMutex;
QStringList warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && QByteArray(context.category) == "quillory.renditions") {
        std::lock_guard lock(warningsMutex);
        warnings.append(message);
    }
}
} // namespace

TEST(HostileImageTest, RenditionOfACutFileByPathIsLoggedAndNeverCached)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg = cameraJpeg(photoLikeImage(320, 240));
    const QString path = dir.filePath(QStringLiteral("cut short.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg.left(jpeg.size() / 2));
    file.close();

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    const RenditionResult first = importRenditionsFromPath(path, 100, 0, dir.filePath(QStringLiteral("cache")));
    const RenditionResult again = importRenditionsFromPath(path, 100, 0, dir.filePath(QStringLiteral("cache")));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(first.ok());
    EXPECT_TRUE(first.truncated);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings.first().contains(path)) << warnings.first().toStdString();
    // The flag is not part of the record, so no entry is kept: the second request decodes the
    // file again and says so too.
    EXPECT_EQ(again.bytes, first.bytes);
    EXPECT_TRUE(again.truncated);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("cache"))).entryList(QDir::Files).isEmpty());
}

TEST(HostileImageTest, AnEmptyFileFailsAsSuch)
{
    EXPECT_EQ(makeRendition(QByteArray(), 400, 1600).error, QStringLiteral("empty file"));
    EXPECT_EQ(decodeImage(QByteArray(), 400).error, QStringLiteral("empty file"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const RenditionResult result = importRenditionsFromPath(path, 400, 0, dir.filePath(QStringLiteral("cache")));
    EXPECT_EQ(result.error, QStringLiteral("empty file"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("cache"))).exists());
}
