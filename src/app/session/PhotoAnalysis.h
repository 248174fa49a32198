#pragma once
// Measures photos before the layout engine arranges them: the decoded picture's aspect ratio,
// and whether it is a square picture padded by plain bars ("smart square"). Decoding runs on
// a small thread pool; the answers come back on the thread that asked. Results are cached per
// photo object and image source, so a photo is decoded once until its image changes.

#include "document/Album.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quillory {

// A picture decoded for analysis: its natural size (upright, after the EXIF orientation) and
// its pixels scaled to at most 192 pixels on the longer side, RGBA. A null `pixels` image
// means the decoding failed.
struct AnalysisImage {
    QSize naturalSize;
    QImage pixels;
};
using AnalysisDecoder = std::function<AnalysisImage(const ImageSource&)>;

// Decodes an image source at analysis size with QImageReader (the JPEG decoder scales while
// decoding). Runs on any thread.
AnalysisImage decodeForAnalysis(const ImageSource& source);

// The image a photo is analysed from: a ready display image when there is one, else the
// thumbnail, else the photo's own image. Empty when the photo has none of them.
ImageSource analysisSource(const PoolPhoto& photo, const std::optional<ImageSource>& readyDisplay);

// What an analysis found; `aspect` is NaN when nothing could be measured.
struct AnalysisFinding {
    double aspect = 0;
    bool smartSquare = false;
};
AnalysisFinding measureAnalysisImage(const AnalysisImage& image);

// The analysed copy of a photo: every field kept, `aspectRatio` replaced by the measured one
// when that is a positive number, and `smartSquare` set.
PhotoRef analysedCopy(const PoolPhoto& photo, const AnalysisFinding& finding);

class PhotoAnalyser : public QObject {
    Q_OBJECT
public:
    static constexpr int kWorkers = 4;
    static constexpr int kTimeoutMs = 8000;

    // Answers the display image the display loader holds ready for a photo, if any.
    using DisplayLookup = std::function<std::optional<ImageSource>(const PoolPhoto&)>;

    explicit PhotoAnalyser(QObject* parent = nullptr);
    ~PhotoAnalyser() override;

    void setDisplayLookup(DisplayLookup lookup) { displayLookup_ = std::move(lookup); }
    // Replaces the decoder and the time-out (tests).
    void setDecoder(AnalysisDecoder decoder) { decoder_ = std::move(decoder); }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // An analysed copy of the photo. Never fails: a picture that does not decode, or does not
    // answer within the time-out, gives a copy with its stored aspect and not smart square.
    QFuture<PhotoRef> analysePhoto(const PhotoRef& photo);
    // Analysed copies in the same order, at most four analyses running at a time.
    QFuture<std::vector<PhotoRef>> analysePhotos(const std::vector<PhotoRef>& photos);

private:
    struct SourceKey {
        const void* bytes = nullptr;
        std::string path;
        std::int64_t version = 0;
        friend bool operator==(const SourceKey&, const SourceKey&) = default;
    };
    struct CacheEntry {
        std::weak_ptr<const PoolPhoto> photo;
        SourceKey source;
        QFuture<PhotoRef> result;
    };
    struct BatchRun;

    QFuture<PhotoRef> startAnalysis(const PhotoRef& photo, const ImageSource& source);
    void runNext(const std::shared_ptr<BatchRun>& run);
    void dropExpiredEntries();

    DisplayLookup displayLookup_;
    AnalysisDecoder decoder_;
    int timeoutMs_ = kTimeoutMs;
    QThreadPool pool_;
    std::map<const PoolPhoto*, CacheEntry> cache_;
};

} // namespace quillory
