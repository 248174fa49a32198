/*
 * Runs an export from the request to its outcome. runExport builds a Run, which lists the spreads,
 * prepares their images and then hands over to the proof upload, the PDF writer or the image
 * writer. All three draw through a SpreadSequence, which has to be asked for its spreads in order
 * because it makes pictures one spread ahead. Failures travel as exceptions: the writers catch
 * them to close the host's session, and runExport turns them into a failed outcome.
 */
#include "output/ExportRun.h"

#include "output/CanvasEncoding.h"
#include "output/ExportFileName.h"
#include "output/OutputColour.h"
#include "output/OutputLog.h"
#include "output/PdfWriter.h"
#include "output/PrintBleed.h"
#include "output/PrintJpegWriter.h"
#include "output/ProfileEmbedding.h"
#include "output/RenderImageTable.h"
#include "output/SpreadPictureLoader.h"
#include "output/SpreadPlacements.h"
#include "output/SpreadRenderer.h"
#include "bus/CommandBus.h"
#include "session/HostCalls.h"
#include "document/SpreadLabel.h"

#include <cstring>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcOutput, "quillory.output")

namespace quillory {

namespace {

// PDF pages are JPEG pictures at this quality, whatever the export's own quality.
constexpr int kPdfJpegQuality = 92;
// The PDF reaches the host in pieces of about this size (each page's picture whole).
constexpr qsizetype kPdfChunkBytes = 1 << 20;

// Ends the run from any depth with a text for the user. The QString is kept beside what() so the
// text reaches the outcome without passing through an 8-bit encoding.
class ExportFailure : public std::runtime_error {
public:
    explicit ExportFailure(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

// The host's answer; its error ends the export with the host's text. Every end call is made
// whatever happened, and its own failure is ignored.
BusResult checked(BusResult result)
{
    // Turning error results into exceptions lets the writers' catch blocks do the clean-up in one
    // place.
    if (result.isError())
        throw ExportFailure(result.error);
    return result;
}

QString renderFailureText()
{
    return QStringLiteral("not enough memory to draw the spread");
}

// The spreads drawn in order, band by band, each band's rows encoded as they are finished.
// Pictures are made one spread ahead: those decoded whole on the loader's threads, the
// streamed ones by decoders of their own beside the painter.
class SpreadSequence {
public:
    // `colour`: the output colour space's conversion, none for sRGB (and for proofs, which
    // are seen on screens). Proofs have no bleed either.
    SpreadSequence(CommandBus& bus, const RenderImageTable& table, const std::vector<ExportEntry>& entries,
                   const AlbumSettings& settings, const ExportOptions& options, int pictureThreads,
                   std::shared_ptr<const imaging::PixelTransform> colour = nullptr)
        : loader_(bus, table, pictureThreads)
        , entries_(entries)
        , settings_(settings)
        , render_{double(options.dpi), options.numbers, std::nullopt,
                  options.destination == QLatin1String("proof") ? 0 : bleedPixels(settings, options.dpi), std::move(colour)}
    {
        // The first spread's pictures begin here, before anything is asked for, and takePictures
        // keeps that lead of one. An empty list has nothing to begin.
        if (!entries_.empty())
            pending_ = loader_.start(*entries_[0].spread, settings_, render_.dpi, render_.bleed);
    }

    // Spread i encoded as a JPEG file (`dpi` recorded when above 0) or, with `png`, a PNG file.
    EncodedCanvas encode(std::size_t i, bool png, int quality, int dpi)
    {
        const Spread& spread = *entries_[i].spread;
        const QSize size = this->size(i);
        // Takes the pictures begun for the previous request, so i must go 0, 1, 2 and so on, once
        // each. Repeating or skipping an index would pair the spread with another one's pictures.
        const SpreadPictures pictures = takePictures(i);

        // PNG encoding needs the whole canvas in memory, while the JPEG path below holds only the
        // band being written.
        if (png)
            return encodeCanvasPng(drawWhole(spread, size, pictures));
        PrintJpegWriter writer(size, quality, dpi);
        draw(spread, pictures, [&](const QImage& band, int rows) { writer.writeRows(band, rows); });
        EncodedCanvas encoded;
        encoded.bytes = writer.finish();
        // The writer's error is handed on rather than thrown; callers must check it before they
        // use the bytes.
        encoded.error = writer.error();
        return encoded;
    }

    // The sheet's size with its bleed.
    QSize size(std::size_t i) const { return sheetPixelSize(*entries_[i].spread, settings_, render_.dpi, render_.bleed); }
    int bleed() const { return render_.bleed; }

    // Spread i drawn into one whole canvas.
    QImage canvas(std::size_t i)
    {
        const Spread& spread = *entries_[i].spread;
        const SpreadPictures pictures = takePictures(i);
        return drawWhole(spread, size(i), pictures);
    }

private:
    // Spread i's pictures, with the next spread's begun.
    SpreadPictures takePictures(std::size_t i)
    {
        // This spread's decoders hold their share of the decode budget before the next
        // spread's start, so those can never keep these waiting.
        pending_.waitStarted();
        SpreadPictures pictures = pending_.take();
        // After the last spread nothing more is begun.
        if (i + 1 < entries_.size())
            pending_ = loader_.start(*entries_[i + 1].spread, settings_, render_.dpi, render_.bleed);
        return pictures;
    }

    // Collects the bands into one picture, for PNG files and proof uploads. A canvas that cannot
    // be allocated is null and ends the export.
    QImage drawWhole(const Spread& spread, QSize size, const SpreadPictures& pictures)
    {
        QImage canvas(size, QImage::Format_RGB32);
        if (canvas.isNull())
            throw ExportFailure(renderFailureText());
        int top = 0;
        draw(spread, pictures, [&](const QImage& band, int rows) {
            // Copies a full canvas row, so a band must have the canvas's width and its four bytes
            // per pixel. With bands of 512 rows, the first fills rows 0–511 and leaves `top` at
            // 512 for the next.
            for (int y = 0; y < rows; ++y)
                std::memcpy(canvas.scanLine(top + y), band.constScanLine(y), std::size_t(canvas.bytesPerLine()));
            top += rows;
        });
        return canvas;
    }

    void draw(const Spread& spread, const SpreadPictures& pictures, const BandRenderer::BandSink& sink)
    {
        // A false result means the bands could not be drawn, and the export ends with the memory
        // message.
        if (!bands_.render(spread, settings_, render_, pictures, sink))
            throw ExportFailure(renderFailureText());
    }

    SpreadPictureLoader loader_;
    // References, not copies: the entries and settings must outlive the sequence.
    const std::vector<ExportEntry>& entries_;
    const AlbumSettings& settings_;
    RenderOptions render_;
    // Declared after loader_ and so destroyed before it: pictures begun for a spread that is never
    // drawn, as after a cancel, are let go while their loader still exists.
    PendingPictures pending_;
    BandRenderer bands_;
};

// The spreads of a proof upload, each drawn whole when the upload asks for it.
class ProofSpreads : public SpreadCanvases {
public:
    // No colour conversion is passed on, so the canvases stay in sRGB.
    ProofSpreads(CommandBus& bus, const RenderImageTable& table, const std::vector<ExportEntry>& entries,
                 const AlbumSettings& settings, const ExportOptions& options, int pictureThreads)
        : sequence_(bus, table, entries, settings, options, pictureThreads)
        , count_(int(entries.size()))
    {
    }
    int count() const override { return count_; }
    // Bound by the sequence's order: the upload has to ask for 0, 1, 2 and so on, once each.
    QImage draw(int i) override { return sequence_.canvas(std::size_t(i)); }

private:
    SpreadSequence sequence_;
    int count_;
};

// One export from start to end. It keeps references into the request and hooks, so it must not
// outlive them; runExport uses it as a temporary within one call.
class Run {
public:
    Run(CommandBus& bus, const ExportRequest& request, const ExportHooks& hooks)
        : bus_(bus)
        , host_(bus)
        , request_(request)
        , hooks_(hooks)
        , options_(request.options)
        , settings_(request.album.settings)
    {
    }

    ExportOutcome run()
    {
        ExportOutcome outcome;
        // An album without spreads, or a scope that selects none, returns the untouched outcome
        // before the host is asked for anything.
        if (request_.album.spreads.empty())
            return outcome;
        entries_ = exportList(request_.album.spreads, request_.currentIndex, options_.scope);
        if (entries_.empty())
            return outcome;
        const int n = int(entries_.size());
        progress(ExportProgress{0, n, preparingPhotosLabel(), false});
        std::vector<SpreadRef> spreads;
        for (const ExportEntry& entry : entries_)
            spreads.push_back(entry.spread);
        // Comes before the branches below because the proof, the resolution check and both writers
        // all read this table.
        table_ = prepareRenderImages(bus_, spreads, [this](const ExportProgress& p) { progress(p); });

        if (options_.destination == QLatin1String("proof")) {
            // The empty text becomes the plain "Export failed" in runExport.
            if (!hooks_.uploadProof)
                throw ExportFailure(QString());
            ProofSpreads spreads(bus_, table_, entries_, settings_, options_, request_.pictureThreads);
            return hooks_.uploadProof(spreads);
        }
        // Found before drawing, since it rests on placement and picture sizes alone; damaged
        // photos have to wait until the pictures are decoded.
        outcome.lowResolution = lowResolutionPhotos(entries_, settings_, table_, options_.dpi);
        output_ = outputColourFor(settings_, request_.labProfilePath);
        // Profile problems end the run here, before the host is asked for a folder or file.
        if (!output_.problem.isEmpty())
            throw ExportFailure(output_.problem);
        if (output_.profile) {
            // The conversion and the embedded profile both come from output_.profile. They belong
            // together: converted pixels without the profile, or the reverse, would show wrong
            // colours.
            colour_ = output_.profile->fromSrgb(renderingIntent(options_.intent));
            if (!colour_)
                throw ExportFailure(QStringLiteral("the output colour profile cannot be used"));
        }
        if (options_.format == QLatin1String("pdf"))
            return writePdf(std::move(outcome));
        return writeImages(std::move(outcome));
    }

private:
    void progress(const std::optional<ExportProgress>& p) const
    {
        if (hooks_.progress)
            hooks_.progress(p);
    }

    // Looked at between spreads, so a spread already being drawn is finished first. Without a flag
    // in the hooks the run cannot be cancelled this way.
    bool cancelled() const { return hooks_.cancelled && hooks_.cancelled->load(); }

    // A run stopped by choice, not by failure. The outcome is a fresh one, so low-resolution
    // photos found earlier are not reported.
    static ExportOutcome ended()
    {
        ExportOutcome outcome;
        outcome.kind = ExportOutcome::Kind::Ended;
        return outcome;
    }

    ExportOutcome writeImages(ExportOutcome outcome)
    {
        const bool png = options_.format == QLatin1String("png");
        const QString mediaType = png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
        // Takes the progress away while the host asks for the folder; it returns with the first
        // spread.
        progress(std::nullopt);
        const BusResult chosen = checked(host_.beginImageExport(startHint()));
        // Anything but true ends the run quietly. This stands before the try because no image
        // export has begun yet, so there is none to end.
        if (chosen.json != Json(true))
            return ended();
        try {
            QStringList names;
            for (const ExportEntry& entry : entries_)
                names << QString::fromStdString(
                    exportFileName(entry.spread->isCover(), entry.index, options_.format.toStdString()));
            const BusResult existing = checked(host_.exportConflicts(names));
            // Stays true when no name is taken. Otherwise Replace keeps it true and Keep makes it
            // false, which is also what happens when no hook can ask.
            bool overwrite = true;
            if (existing.json.is_array() && !existing.json.empty()) {
                const ConflictAnswer answer =
                    hooks_.resolveConflicts ? hooks_.resolveConflicts(int(existing.json.size())) : ConflictAnswer::Keep;
                if (answer == ConflictAnswer::Cancel) {
                    host_.endImageExport();
                    return ended();
                }
                overwrite = answer == ConflictAnswer::Replace;
            }

            const int n = int(entries_.size());
            SpreadSequence sequence(bus_, table_, entries_, settings_, options_, request_.pictureThreads, colour_);
            for (int i = 0; i < n; ++i) {
                if (cancelled()) {
                    // Returning does not pass through the catch block, so the early exits end the
                    // host's export themselves.
                    host_.endImageExport();
                    return ended();
                }
                // Counts from 1: the first of 12 spreads shows "1 / 12" while it is being drawn,
                // not after.
                progress(ExportProgress{i + 1, n, QStringLiteral("Saving spread %1 of %2").arg(i + 1).arg(n), false});
                EncodedCanvas encoded = sequence.encode(std::size_t(i), png, jpegQualityPercent(options_.quality), options_.dpi);
                if (!encoded.error.isEmpty())
                    throw ExportFailure(encoded.error);
                // The resolution is stamped on JPEG files only; PNG bytes pass through as encoded.
                QByteArray bytes =
                    png ? std::move(encoded.bytes) : stampJpegDpi(std::move(encoded.bytes), mediaType, options_.dpi);
                if (output_.profile)
                    bytes = png ? pngWithIccProfile(std::move(bytes), output_.profile->bytes(), output_.profile->description())
                                : jpegWithIccProfile(std::move(bytes), output_.profile->bytes());
                // A failed write stops the run. Files written before it are not removed here.
                checked(host_.writeImageFile(std::move(bytes), names[i], overwrite));
                outcome.files << names[i];
                ++outcome.pages;
            }
        } catch (...) {
            // Ends the host's export and then passes the same exception on, so runExport still
            // reports the first cause.
            host_.endImageExport();
            throw;
        }
        host_.endImageExport();
        // Must follow the loop: decoding sets the flags this reads, so before drawing the list
        // would hold only photos already known to be damaged.
        outcome.damaged = damagedPhotos(entries_, settings_, table_);
        outcome.kind = ExportOutcome::Kind::Exported;
        outcome.notice = options_.scope == QLatin1String("current") ? QStringLiteral("Exported current page")
                                                                    : QStringLiteral("Exported %1 pages").arg(entries_.size());
        return outcome;
    }

    // Writes the pages into one file through the host. Bytes pile up in `pending` and leave in
    // chunks, so the finished PDF is never held whole in memory.
    ExportOutcome writePdf(ExportOutcome outcome)
    {
        progress(std::nullopt);
        const BusResult chosen = checked(host_.beginPdfSave(pdfFileName(settings_)));
        // The host answers with a text when a file was chosen, and that text later becomes the
        // outcome's file. Any other answer ends the run quietly.
        if (!chosen.json.is_string())
            return ended();
        try {
            QByteArray pending;
            const auto flush = [&] {
                // The exchange empties `pending` before the host is called, so a throwing write
                // leaves no bytes behind to be sent twice.
                if (!pending.isEmpty())
                    checked(host_.writeChunk(std::exchange(pending, QByteArray())));
            };
            const int n = int(entries_.size());
            // Named variables because the writer is given views into them; they are declared
            // before it and so outlive it.
            const QByteArray profile = output_.profile ? output_.profile->bytes() : QByteArray();
            const QByteArray profileName = output_.profile ? output_.profile->description().toUtf8() : QByteArray();
            PdfWriter pdf(
                [&](std::string_view bytes) {
                    pending.append(bytes.data(), qsizetype(bytes.size()));
                    // The size is tested after appending, so a chunk can exceed the limit: 900 KiB
                    // waiting plus a 3 MiB picture leave together.
                    if (pending.size() >= kPdfChunkBytes)
                        flush();
                },
                n, std::string_view(profile.constData(), std::size_t(profile.size())),
                std::string_view(profileName.constData(), std::size_t(profileName.size())));
            SpreadSequence sequence(bus_, table_, entries_, settings_, options_, request_.pictureThreads, colour_);
            for (int i = 0; i < n; ++i) {
                if (cancelled()) {
                    host_.abandonSave();
                    return ended();
                }
                progress(ExportProgress{i + 1, n, QStringLiteral("Rendering spread %1 of %2").arg(i + 1).arg(n), false});
                const QSize pixels = sequence.size(std::size_t(i));
                // A dpi of 0 records none in the JPEG; the page's measures in points carry the
                // physical size instead.
                const EncodedCanvas page = sequence.encode(std::size_t(i), false, kPdfJpegQuality, 0);
                if (!page.error.isEmpty())
                    throw ExportFailure(page.error);
                pdf.addPage(PdfPage{std::string_view(page.bytes.constData(), std::size_t(page.bytes.size())), pixels.width(),
                                    pixels.height(), pdfPoints(pixels.width(), options_.dpi),
                                    pdfPoints(pixels.height(), options_.dpi), pdfPoints(sequence.bleed(), options_.dpi)});
                ++outcome.pages;
            }
            // The closing parts go through the same sink and may stay below the chunk size, so a
            // last flush has to send what is left before the save ends.
            pdf.finish();
            flush();
        } catch (...) {
            host_.abandonSave();
            throw;
        }
        // Unlike the end of an image export, this answer is checked: a save the host cannot
        // complete must not be reported as exported.
        checked(host_.endSave());
        outcome.damaged = damagedPhotos(entries_, settings_, table_);
        outcome.files << QString::fromStdString(chosen.json.get<std::string>());
        outcome.kind = ExportOutcome::Kind::Exported;
        outcome.notice = QStringLiteral("Exported PDF (%1 pages)").arg(entries_.size());
        return outcome;
    }

    // The folder dialog starts beside the first pool photo that has a path.
    Json startHint() const
    {
        // With no such photo the hint is a JSON null.
        for (const PhotoRef& photo : request_.album.photos)
            if (photo->path)
                return *photo->path;
        return nullptr;
    }

    CommandBus& bus_;
    HostCalls host_;
    const ExportRequest& request_;
    const ExportHooks& hooks_;
    const ExportOptions& options_;
    const AlbumSettings& settings_;
    std::vector<ExportEntry> entries_;
    RenderImageTable table_;
    OutputColour output_;
    std::shared_ptr<const imaging::PixelTransform> colour_;
};

} // namespace

// The entries keep the album's own index and label. For scope "current" at index 3 the list has
// one entry, but its index is still 3, so the file name and the photo reports refer to the right
// spread.
std::vector<ExportEntry> exportList(const SpreadList& spreads, int currentIndex, const QString& scope)
{
    std::vector<ExportEntry> entries;
    const bool coverFirst = !spreads.empty() && spreads.front()->isCover();
    const auto entry = [&](int i) {
        return ExportEntry{spreads[std::size_t(i)], i, QString::fromStdString(spreadLabel(i, coverFirst))};
    };
    if (scope == QLatin1String("current")) {
        // An index outside the album gives an empty list, which run() treats as nothing to export.
        if (currentIndex >= 0 && std::size_t(currentIndex) < spreads.size())
            entries.push_back(entry(currentIndex));
        return entries;
    }
    for (std::size_t i = 0; i < spreads.size(); ++i)
        entries.push_back(entry(int(i)));
    return entries;
}

// Joins the per-spread lists in the entries' order, each photo carrying its spread's album index
// and label.
std::vector<LowResolutionPhoto> lowResolutionPhotos(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                                    const RenderImageTable& table, double dpi)
{
    std::vector<LowResolutionPhoto> found;
    for (const ExportEntry& entry : entries)
        for (LowResolutionPhoto& photo : lowResolutionPhotos(*entry.spread, entry.index, entry.label, settings, table, dpi))
            found.push_back(std::move(photo));
    return found;
}

std::vector<PhotoOnSpread> damagedPhotos(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                         const RenderImageTable& table)
{
    std::vector<PhotoOnSpread> found;
    for (const ExportEntry& entry : entries)
        for (PhotoOnSpread& photo : damagedPhotos(*entry.spread, entry.index, entry.label, settings, table))
            found.push_back(std::move(photo));
    return found;
}

QString pdfFileName(const AlbumSettings& settings)
{
    return settings.name.empty() ? QStringLiteral("album.pdf") : QString::fromStdString(settings.name) + QStringLiteral(".pdf");
}

// The boundary where exceptions stop: callers get an outcome for any standard exception as well as
// for a normal end.
ExportOutcome runExport(CommandBus& bus, const ExportRequest& request, const ExportHooks& hooks)
{
    QString message;
    try {
        ExportOutcome outcome = Run(bus, request, hooks).run();
        // An upload can report failure or cancelling through its outcome instead of throwing, so
        // that is logged here too.
        if (outcome.kind == ExportOutcome::Kind::Failed || outcome.kind == ExportOutcome::Kind::Cancelled)
            qCWarning(lcOutput).noquote() << "Export failed" << outcome.notice;
        // Both ways out send an empty progress, so the caller's display does not stay open after
        // the run.
        if (hooks.progress)
            hooks.progress(std::nullopt);
        return outcome;
    } catch (const ExportFailure& failure) {
        message = failure.message();
    } catch (const std::bad_alloc&) {
        // Has to stand before the general handler, which would also catch it and show the
        // library's own text.
        message = QStringLiteral("not enough memory to export");
    } catch (const std::exception& failure) {
        message = QString::fromLocal8Bit(failure.what());
    }
    qCWarning(lcOutput).noquote() << "Export failed" << message;
    if (hooks.progress)
        hooks.progress(std::nullopt);
    ExportOutcome outcome;
    outcome.kind = ExportOutcome::Kind::Failed;
    outcome.notice = message.isEmpty() ? QStringLiteral("Export failed") : message;
    return outcome;
}

} // namespace quillory
