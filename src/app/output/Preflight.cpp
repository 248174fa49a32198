/*
 * Walks the spreads of an export and gathers what would print badly as PreflightFinding records.
 * preflight() makes one short-lived SpreadCheck per entry, and they append to one shared vector,
 * so findings follow the order of the entries; within a spread, photo findings come before those
 * for cover text or empty frames. Positions are compared in pixels at the options' dpi, and gaps
 * become millimetres only for the limit and the text. findingText(), checkName(), severityName()
 * and errorCount() turn the collected records into something to show or count.
 */
#include "output/Preflight.h"

#include "output/CoverFonts.h"
#include "output/CoverPlacements.h"
#include "output/CoverTitle.h"
#include "output/PrintBleed.h"
#include "output/RenderImageTable.h"
#include "output/SpreadPlacements.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Whatever is neither "back" nor "front" is called the logo, so a further cover part needs its own
// branch here. checkPhoto() asks only when the part is not empty.
QString coverPartElement(const QString& part)
{
    if (part == QLatin1String("back"))
        return QStringLiteral("Back photo");
    if (part == QLatin1String("front"))
        return QStringLiteral("Front photo");
    return QStringLiteral("Logo");
}

// One fixed decimal: 3 reads "3.0 mm". It suits the bleed check's limit of 0.1 mm, as the smallest
// gap reported there never reads "0.0 mm".
QString millimetres(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" mm");
}

// Where a frame of a spread sits: its side and index.
std::optional<FrameKey> keyOf(const Spread& spread, const Slot* frame)
{
    // Slots are matched by address, so `frame` must point into this very spread; a slot of a
    // copied spread gives nullopt.
    for (const PageSide side : kPageSides) {
        const SlotList& page = spread.page(side);
        for (std::size_t i = 0; i < page.size(); ++i)
            if (page[i].get() == frame)
                return FrameKey{side, int(i)};
    }
    return std::nullopt;
}

// How far (canvas pixels) the picture falls short of each edge of `area`: the largest gap on
// any side, 0 when it covers the area.
double shortfall(const PhotoPlacement& placement, const QRectF& area)
{
    const QSize size = placement.pixelSize();
    const PictureDrawing drawing = pictureDrawing(placement, size);
    bool invertible = false;
    // A drawing squeezed to no width or height has no inverse, and it counts as having no gap.
    const QTransform toPicture = drawing.toCanvas.inverted(&invertible);
    if (!invertible)
        return 0;
    // Each corner of the area mapped into the picture: how far outside the picture it lands,
    // measured back on the canvas by the picture's scale.
    const double scale = placement.size.width() / std::max(1, size.width());
    double worst = 0;
    // For an affine drawing the distance outside the picture is greatest at a corner, so the four
    // corners are enough. Mapping them into the picture also turns a rotated photo into a plain
    // upright test.
    for (const QPointF corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
        const QPointF at = toPicture.map(corner);
        // Left of the picture x is negative, right of it x exceeds the width, and inside both
        // terms give 0. With a 3000-pixel picture drawn 1500 canvas pixels wide the scale is 0.5,
        // so a corner at x = -40 counts as a gap of 20.
        const double outX = std::max({0.0, -at.x(), at.x() - size.width()});
        const double outY = std::max({0.0, -at.y(), at.y() - size.height()});
        worst = std::max({worst, outX * scale, outY * scale});
    }
    return worst;
}

// The checks of one spread. It holds references to everything it is given, so it must not outlive
// them; preflight() uses it as a temporary. `out` is only appended to, which keeps the findings of
// earlier spreads.
class SpreadCheck {
public:
    // entry.spread is dereferenced here, so it must already point to a spread.
    SpreadCheck(const ExportEntry& entry, const AlbumSettings& settings, const RenderImageTable& table,
                const PreflightOptions& options, std::vector<PreflightFinding>& out)
        : entry_(entry)
        , spread_(*entry.spread)
        , settings_(settings)
        , table_(table)
        , options_(options)
        , out_(out)
    {
    }

    void run()
    {
        // 0 stands for no bleed: it goes to placedPhotos() as it is and also switches off the
        // bleed test in checkPhoto().
        const int bleed = options_.bleed ? bleedPixels(settings_, options_.dpi) : 0;
        const auto aspectOf = [this](const PoolPhoto& photo) { return table_.aspectOf(photo); };
        for (const PlacedPhoto& placed : placedPhotos(spread_, settings_, options_.dpi, aspectOf, bleed))
            checkPhoto(placed, bleed);
        // The cover's photos have been through checkPhoto() like any others; only this last step
        // differs between a cover and an inner spread.
        if (spread_.isCover())
            checkCoverText();
        else
            checkEmptyFrames();
    }

private:
    // Fills in what the findings of a spread have in common. Photo name, frame, detail and figure
    // keep their defaults until the caller sets them.
    PreflightFinding finding(PreflightSeverity severity, PreflightCheck check, const QString& element) const
    {
        PreflightFinding f;
        f.severity = severity;
        f.check = check;
        f.spreadIndex = entry_.index;
        f.spreadLabel = entry_.label;
        f.element = element;
        return f;
    }

    // Completes a photo's finding and stores it. A photo placed without a frame leaves `frame`
    // unset, and `figure` carries the bare number so that nobody has to parse it out of `detail`.
    void add(PreflightFinding f, const PlacedPhoto& placed, QString detail, std::optional<double> figure = std::nullopt)
    {
        f.photoName = QString::fromStdString(placed.photo->name);
        if (placed.frame)
            f.frame = keyOf(spread_, placed.frame);
        f.detail = std::move(detail);
        f.figure = figure;
        out_.push_back(std::move(f));
    }

    // The tests are independent, so one photo can yield up to four findings, in the order
    // resolution, damage, missing original, bleed. The table must hold a source for each placed
    // photo, because the result of find() is used directly.
    void checkPhoto(const PlacedPhoto& placed, int bleed)
    {
        const QString element =
            placed.coverPart.isEmpty() ? QStringLiteral("Photo %1").arg(placed.number) : coverPartElement(placed.coverPart);
        const RenderSource* source = table_.find(*placed.photo);
        // The width is that of the picture in the table. When only a preview is left, the figure
        // is the preview's, and the photo can be listed both for resolution and for its missing
        // original.
        const double printed = effectiveDpi(source->natural.width(), placed.placement, options_.dpi);
        if (printed < kLowResolutionDpi) {
            // The limits are compared before rounding: 150 gives a warning, while 99.6 is an error
            // even though its text reads "100 dpi".
            const bool tooLow = printed < kTooLowResolutionDpi;
            add(finding(tooLow ? PreflightSeverity::Error : PreflightSeverity::Warning, PreflightCheck::Resolution, element),
                placed, QStringLiteral("%1 dpi").arg(std::lround(printed)), double(std::lround(printed)));
        }
        // Damage is known from two places, the photo's own flag and the one held with its source
        // in the table. The second is loaded here, so it counts as it stands when the check runs.
        if (placed.photo->damaged || source->endedEarly->load())
            add(finding(PreflightSeverity::Warning, PreflightCheck::Damaged, element), placed,
                QStringLiteral("damaged: prints only in part"));
        if (!source->original)
            add(finding(PreflightSeverity::Warning, PreflightCheck::MissingOriginal, element), placed,
                QStringLiteral("original missing: prints from a %1 \u00d7 %2 preview")
                    .arg(source->natural.width())
                    .arg(source->natural.height()));
        // A logo is not expected to run to the bleed, so it is left out.
        if (bleed > 0 && placed.coverPart != QLatin1String("logo")) {
            const QRectF area = placed.clip.boundingRect();
            const QSize canvas = canvasPixelSize(spread_, settings_, options_.dpi);
            // Canvas coordinates start at the trimmed page, so a clip lies in the bleed when it
            // goes below 0 or past the canvas size. Photos that stay on the page are not measured.
            const bool reachesBleed =
                area.left() < 0 || area.top() < 0 || area.right() > canvas.width() || area.bottom() > canvas.height();
            const double gap = reachesBleed ? shortfall(placed.placement, area) : 0;
            // Pixels over dpi are inches: 12 pixels at 300 dpi are 0.04 inch, about 1.0 mm.
            const double gapMm = gap / options_.dpi * kMillimetresPerInch;
            // Smaller gaps are let pass, so that rounding to pixels raises no finding: at 300 dpi
            // one pixel is about 0.085 mm.
            if (gapMm >= 0.1)
                add(finding(PreflightSeverity::Warning, PreflightCheck::Bleed, element), placed,
                    QStringLiteral("the photo ends %1 short of the bleed's edge").arg(millimetres(gapMm)), gapMm);
        }
    }

    void checkEmptyFrames()
    {
        // Runs on across both sides and counts filled frames too. With three frames on the first
        // side, the first of the second side is "Frame 4", while its FrameKey has index 0.
        int frameNumber = 0;
        for (const PageSide side : kPageSides) {
            const SlotList& page = spread_.page(side);
            for (std::size_t i = 0; i < page.size(); ++i) {
                ++frameNumber;
                if (page[i]->image)
                    continue;
                PreflightFinding f =
                    finding(PreflightSeverity::Warning, PreflightCheck::EmptyFrame, QStringLiteral("Frame %1").arg(frameNumber));
                f.frame = FrameKey{side, int(i)};
                f.detail = QStringLiteral("empty: prints as a blank area");
                out_.push_back(std::move(f));
            }
        }
    }

    // An element of the cover (sheet pixels) against the spine's folds, the trim and the safe zone.
    void checkCoverElement(const QString& element, const QRectF& box, const CoverGeometry& g)
    {
        // A text kind without lines, or whose outlines cover no area, ends here without a finding.
        if (box.isEmpty())
            return;
        const double d = options_.dpi;
        // The geometry's rectangles are brought to pixels at the same dpi as `box`; otherwise the
        // comparisons below would mix units.
        const QRectF spine = coverPixelRect(g.spineRect, d);
        const QRectF back = coverPixelRect(g.backPage, d);
        const QRectF front = coverPixelRect(g.frontPage, d);
        // Both comparisons are strict, so touching a line is not crossing it: a box from 100 to
        // 200 crosses 150 but not 200.
        const auto crossesX = [&box](double x) { return box.left() < x && box.right() > x; };
        const auto crossesY = [&box](double y) { return box.top() < y && box.bottom() > y; };
        QString detail;
        PreflightSeverity severity = PreflightSeverity::Error;
        // Tested from worst to mildest, and the first match wins, so an element gets one finding
        // at most. A title over a fold is not listed again for the safe zone.
        if (crossesX(spine.left()) || crossesX(spine.right())) {
            detail = QStringLiteral("crosses a spine fold");
        } else if (crossesX(back.left()) || crossesX(front.right()) || crossesY(back.top()) || crossesY(back.bottom())) {
            // The back page's top and bottom serve as the trim for the full height of the sheet,
            // front and spine included.
            detail = QStringLiteral("crosses the trim line");
        } else {
            const double safe = millimetrePixels(settings_.safeZoneOr(), d);
            // The page shrunk by the safe zone on all four sides: 5 mm at 300 dpi takes about 59
            // pixels off each edge.
            const auto withinSafeZone = [&box, safe](const QRectF& page) {
                return page.adjusted(safe, safe, -safe, -safe).contains(box);
            };
            // The box must lie wholly within one of three areas. On the spine no margin is asked,
            // so spine text may come right up to the folds.
            if (!spine.contains(box) && !withinSafeZone(back) && !withinSafeZone(front)) {
                detail =
                    QStringLiteral("crosses the safe-zone line (%1 inside the trim)").arg(millimetres(settings_.safeZoneOr()));
                severity = PreflightSeverity::Warning;
            }
        }
        // An empty detail is the sign that no line was crossed.
        if (detail.isEmpty())
            return;
        PreflightFinding f = finding(severity, PreflightCheck::CoverText, element);
        f.detail = detail;
        out_.push_back(std::move(f));
    }

    void checkCoverText()
    {
        const CoverFields& cover = spread_.cover;
        const CoverGeometry g = coverGeometry(settings_, cover);
        const QSize canvas = coverPixelSize(cover, settings_, options_.dpi);
        // Comes before the layout, since the boxes checked below are taken from the outlines the
        // layout returns for this cover's text.
        ensureCoverFont(cover);
        const TitleBlockLayout layout = coverTitleLayout(cover, canvas, options_.dpi, coverTitleMaxWidth(g, options_.dpi));
        const std::pair<TitleLineKind, QString> elements[] = {{TitleLineKind::Title, QStringLiteral("Title")},
                                                              {TitleLineKind::EventName, QStringLiteral("Event line")},
                                                              {TitleLineKind::Date, QStringLiteral("Date")}};
        for (const auto& [kind, name] : elements) {
            // One kind can take several lines, so their boxes are joined. The null rectangle it
            // starts from adds nothing to the union and stays empty when the kind has no line.
            QRectF box;
            for (const TitleLineShape& line : layout.lines)
                if (line.kind == kind)
                    box = box.united(line.outline.boundingRect());
            checkCoverElement(name, box, g);
        }
        // Here the logo is tested as a cover element against folds, trim and safe zone. It is
        // skipped when the table knows no aspect, as its size could not be worked out.
        if (cover.logo) {
            if (const auto aspect = table_.aspectOf(*cover.logo)) {
                const PhotoPlacement logo = logoPlacement(cover, g, canvas, *aspect, options_.dpi);
                // The placement is given by its centre, so half the size is taken off to get the
                // top left corner: centre (500, 300) with size 200 × 100 starts at (400, 250).
                checkCoverElement(QStringLiteral("Logo"),
                                  QRectF(logo.centre - QPointF(logo.size.width(), logo.size.height()) / 2, logo.size), g);
            }
        }
    }

    const ExportEntry& entry_;
    const Spread& spread_;
    const AlbumSettings& settings_;
    const RenderImageTable& table_;
    const PreflightOptions& options_;
    std::vector<PreflightFinding>& out_;
};

} // namespace

// The switch has no default, so that a compiler can warn when a new check is added without a name.
// The empty string after it is for values outside the enumeration.
QString checkName(PreflightCheck check)
{
    switch (check) {
    case PreflightCheck::Resolution:
        return QStringLiteral("resolution");
    case PreflightCheck::Damaged:
        return QStringLiteral("damaged");
    case PreflightCheck::MissingOriginal:
        return QStringLiteral("missing-original");
    case PreflightCheck::EmptyFrame:
        return QStringLiteral("empty-frame");
    case PreflightCheck::CoverText:
        return QStringLiteral("cover-text");
    case PreflightCheck::Bleed:
        return QStringLiteral("bleed");
    }
    return {};
}

QString severityName(PreflightSeverity severity)
{
    return severity == PreflightSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

std::vector<PreflightFinding> preflight(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                        const RenderImageTable& table, const PreflightOptions& options)
{
    std::vector<PreflightFinding> found;
    for (const ExportEntry& entry : entries)
        SpreadCheck(entry, settings, table, options, found).run();
    return found;
}

// The photo's name is left out when there is none, as in "Spread 2 · Frame 1 · empty: prints as a
// blank area".
QString findingText(const PreflightFinding& finding)
{
    QStringList parts{finding.spreadLabel, finding.element};
    if (!finding.photoName.isEmpty())
        parts << finding.photoName;
    parts << finding.detail;
    return parts.join(QStringLiteral(" \u00b7 "));
}

// Warnings are not counted, so 0 can still go with a list that is not empty.
int errorCount(const std::vector<PreflightFinding>& findings)
{
    return int(std::count_if(findings.begin(), findings.end(),
                             [](const PreflightFinding& f) { return f.severity == PreflightSeverity::Error; }));
}

} // namespace quillory
