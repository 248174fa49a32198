/*
 * Draws the cover on screen. Each paint takes the fields with the running gesture's values and
 * passes them to paintCoverPage with a ScreenLayers object, which calls back into the editor for
 * photos, grain, logo, title and marks; the print guides go on last. The grain tile, the logo with
 * its shadow and the title block are kept in members beside the key or size they were made for,
 * and are made again only when that differs. Geometry is in inches and is multiplied by
 * pixelsPerInch() on the way to the painter.
 */
#include "ui/cover/CoverEditor.h"

#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "output/CoverPlacements.h"
#include "output/CoverTitle.h"
#include "output/GrainTexture.h"
#include "output/PagePainter.h"
#include "output/ShapeShadow.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/common/PrintGuides.h"
#include "output/PrintBleed.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// The snap guides are pink whatever the theme, so they read over any photo.
const QColor kGuideColour(0xff, 0x3d, 0x9a);
// The same grain on every drawing, so the back does not shimmer as the cover is edited.
constexpr std::uint32_t kScreenGrainSeed = 0x51ee7;

const QString kTurnInLabel = QStringLiteral("1\" turn-in (folds inside)");

QString optionalText(const std::optional<std::string>& text)
{
    // An unset text gives a dash and an empty one gives nothing, so the two lead to different
    // keys.
    return text ? QString::fromStdString(*text) : QStringLiteral("-");
}

template <typename T>
QString optionalNumber(const std::optional<T>& value)
{
    // Seventeen digits tell any two doubles apart, so even the smallest change of a slider alters
    // the key.
    return value ? QString::number(double(*value), 'g', 17) : QStringLiteral("-");
}

// Everything the title block's drawing depends on, apart from its anchor.
QString titleLook(const CoverFields& c, double dpi, QSize canvas)
{
    QStringList parts{optionalText(c.title),           optionalText(c.eventName),     optionalText(c.date),
                      optionalText(c.textAlign),       optionalNumber(c.titleScale),  optionalNumber(c.vibe),
                      optionalNumber(c.fontItalic),    optionalText(c.shadowColor),   optionalNumber(c.shadowEnabled),
                      optionalNumber(c.shadowOpacity), optionalNumber(c.shadowBlur),  optionalNumber(c.shadowX),
                      optionalNumber(c.shadowY),       QString::number(dpi, 'g', 17), QString::number(canvas.width()),
                      QString::number(canvas.height())};
    // These two fields are optional twice over and have three states: the tilde stands for an
    // outer value that is unset, the dash for one that is set but holds nothing.
    parts << (c.textColor ? optionalText(*c.textColor) : QStringLiteral("~"));
    parts << (c.fontWeight ? optionalNumber(*c.fontWeight) : QStringLiteral("~"));
    // The font's data is hashed along with its name, so another font file under the same name
    // still gives a new key.
    if (c.customFont && *c.customFont)
        parts << QString::fromStdString((*c.customFont)->name)
              << QString::number(qHash(QByteArray::fromStdString((*c.customFont)->data)));
    // The separator is a control character that does not turn up in ordinary text, so "ab" next to
    // "c" does not read the same as "a" next to "bc".
    return parts.join(QChar(0x1f));
}

} // namespace

// ---- Drawing ----------------------------------------------------------------------------------

// The editor's pass over the sheet: pictures prepared for the screen, placeholders where a
// side has no photo, the cached grain, logo and title layers, and the editor's marks over
// the spine band (the hovered drop region, the fold lines and labels, the snap guides).
class CoverEditor::ScreenLayers final : public PageLayers {
public:
    ScreenLayers(CoverEditor& editor, const CoverFields& fields)
        : editor_(editor)
        , fields_(fields)
    {
    }

    void drawCoverPhoto(QPainter& painter, CoverSide side) override
    {
        const bool back = side == CoverSide::Back;
        // A photo fills the side's region as coverRegion() gives it, while the placeholder keeps
        // to the page rectangle.
        if (editor_.sidePhoto(fields_, side))
            editor_.paintSide(painter, fields_, side);
        else
            editor_.paintPlaceholder(
                painter, coverPixelRect(back ? editor_.geometry_.backPage : editor_.geometry_.frontPage, editor_.pixelsPerInch()),
                back ? kBackPlaceholder : kFrontPlaceholder);
    }
    // The rectangle passed in is not used; paintGrain() works out the back panel from the
    // geometry.
    void drawGrain(QPainter& painter, const QRectF&) override { editor_.paintGrain(painter, fields_); }
    void drawLogo(QPainter& painter) override { editor_.paintLogo(painter, fields_); }
    void drawTitle(QPainter& painter) override { editor_.paintTitle(painter, fields_); }
    void afterSpine(QPainter& painter) override
    {
        // The highlight goes down first, then the marks and then the snap guides, so a guide is
        // never hidden by the other two.
        if (editor_.hoverSide_) {
            QColor highlight = theme::color(editor_.theme_, PaletteRole::Accent);
            highlight.setAlphaF(0.25);
            const QRectF region = editor_.regionRect(*editor_.hoverSide_);
            painter.fillRect(region, highlight);
            painter.setPen(QPen(theme::color(editor_.theme_, PaletteRole::Accent), 2));
            // Inset by one pixel so that the pen, two pixels wide and centred on the edge, stays
            // within the region.
            painter.drawRect(region.adjusted(1, 1, -1, -1));
        }
        editor_.paintMarks(painter);
        const std::optional<double> x = editor_.gestures_.guideX();
        const std::optional<double> y = editor_.gestures_.guideY();
        if (x || y) {
            painter.setPen(Qt::NoPen);
            // Guides are held in percent: 50 on a sheet 900 pixels wide fills the column at 450.
            // The rounding must match updateGuides(), or a drag would leave pieces of old lines
            // behind.
            if (x)
                painter.fillRect(QRectF(std::floor(*x / 100 * editor_.width()), 0, 1, editor_.height()), kGuideColour);
            if (y)
                painter.fillRect(QRectF(0, std::floor(*y / 100 * editor_.height()), editor_.width(), 1), kGuideColour);
        }
    }

    // The cover has no frames.
    void drawFramePhoto(QPainter&, const PageFrame&) override {}

private:
    CoverEditor& editor_;
    // A reference to the local copy in paintEvent(), so a ScreenLayers object must not outlive
    // that one pass.
    const CoverFields& fields_;
};

void CoverEditor::paintEvent(QPaintEvent* event)
{
    proof_.paint(*this, event->rect(), [this](QPainter& painter) {
        if (!cover_ || !settings_) {
            painter.fillRect(rect(), theme::color(theme_, PaletteRole::BgPrimary));
            return;
        }
        // Copied once, so that all layers of this pass show the same state, including values the
        // session does not have until the pointer is released.
        const CoverFields fields = shownFields();
        const QSize sheet = sheetSize();
        ScreenLayers layers(*this, fields);
        paintCoverPage(painter, fields, geometry_, PageSheet{sheet, pixelsPerInch(), 0, double(sheet.height())}, layers);
        if (showGuides_) {
            PrintGuideSheet guides;
            guides.trim = QRectF(QPointF(0, 0), QSizeF(sheet));
            guides.pages = {coverPixelRect(geometry_.backPage, pixelsPerInch()),
                            coverPixelRect(geometry_.frontPage, pixelsPerInch())};
            guides.safeZone = millimetrePixels(settings_->safeZoneOr(), pixelsPerInch());
            paintPrintGuides(painter, guides, theme_, 1);
        }
    });
}

void CoverEditor::setShowGuides(bool on)
{
    if (showGuides_ != on) {
        showGuides_ = on;
        update();
    }
}

void CoverEditor::setProofTransform(std::shared_ptr<const imaging::PixelTransform> proof)
{
    proof_.setTransform(std::move(proof));
    update();
}

// Needs a side with a photo, which drawCoverPhoto() has checked: the reference is followed further
// down without another test.
void CoverEditor::paintSide(QPainter& painter, const CoverFields& fields, CoverSide side)
{
    const PhotoRef photo = sidePhoto(fields, side);
    const CoverRect region = coverRegion(fields, geometry_, side);
    const QRectF area = coverPixelRect(region, pixelsPerInch());
    const QImage source = services_.images.best(photo, PhotoImages::Quality::Display);
    if (source.isNull()) {
        painter.fillRect(area, theme::color(theme_, PaletteRole::BgTertiary));
        return; // the region fills in once the picture is decoded
    }
    const PhotoPlacement placement = coverPhotoPlacement(fields, side, region, sideAspect(fields, side, source), pixelsPerInch());
    QPainterPath clip;
    clip.addRect(area);
    // The side is part of the key, so one photo used on both back and front has a prepared picture
    // for each.
    const QString key = FramePictures::keyOf(side == CoverSide::Back ? "cover-back" : "cover-front", photo->id);
    const FramePictures::Picture picture = pictures_.find(key, source, placement);
    FramePictures::draw(painter, picture, placement, clip, area.top(), area.bottom());
}

void CoverEditor::paintPlaceholder(QPainter& painter, const QRectF& page, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = theme::color(ThemeName::Dark, PaletteRole::TextSecondary);
    // Below the page label in the top corner.
    const QRectF box = page.adjusted(12, 28, -12, -12);
    // The outline is left out when there is no room for it: the page must be more than 48 pixels
    // wide and more than 64 high after the insets are counted.
    if (box.width() > 24 && box.height() > 24) {
        QPen dashed(ink, 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, theme::kRadiusPx, theme::kRadiusPx);
    }
    // An eighth of the page's height within limits: a page 300 pixels high gets an icon of 37
    // pixels, and by the same reckoning a font of 13. The icon ends at the page's centre and the
    // text starts 8 pixels below it.
    const int iconSize = std::clamp(int(page.height() / 8), 16, 48);
    const QPointF centre = page.center();
    painter.drawPixmap(QPointF(centre.x() - iconSize / 2.0, centre.y() - iconSize),
                       icons::icon(QStringLiteral("image"), ink, iconSize).pixmap(iconSize, iconSize));
    QFont font = this->font();
    font.setPixelSize(std::clamp(int(page.height() / 22), 11, 16));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(page.left(), centre.y() + 8, page.width(), font.pixelSize() * 2.0), Qt::AlignHCenter | Qt::AlignTop,
                     text);
    painter.restore();
}

void CoverEditor::paintGrain(QPainter& painter, const CoverFields& fields)
{
    const double strength = fields.grainOr();
    // Written as a negation so that a value that is not a number is turned away as well; the tile
    // size below is tested in the same way.
    if (!(strength > 0))
        return;
    // The tile spans seven inches at scale 1, which is 210 pixels at zoom 1.
    const double tilePixels = fields.grainScaleOr() * 7 * pixelsPerInch();
    if (!(tilePixels >= 1))
        return;
    // Only the size decides whether the tile is made again. Strength is applied as opacity when
    // filling, so changing it costs nothing here.
    if (grainTile_.isNull() || grainTilePixels_ != tilePixels) {
        // Generated once and kept at its full size; each new size is scaled from it and not from
        // the previous tile, so zooming back and forth does not wear the grain down.
        static const QImage tile = makeGrainTile(kScreenGrainSeed);
        const int side = std::max(1, int(std::lround(tilePixels)));
        grainTile_ = QPixmap::fromImage(tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        grainTilePixels_ = tilePixels;
    }
    const QRectF back = coverPixelRect(geometry_.back, pixelsPerInch());
    painter.save();
    painter.setOpacity(std::min(1.0, strength));
    // Pins the pattern to the back panel's corner; otherwise the tiles would be counted from the
    // widget's origin.
    painter.setBrushOrigin(back.topLeft());
    painter.fillRect(back, QBrush(grainTile_));
    painter.restore();
}

void CoverEditor::paintMarks(QPainter& painter)
{
    const double d = pixelsPerInch();
    // Light marks over a dark halo, so they read on pale fills and on photos alike.
    QColor ink = theme::color(ThemeName::Dark, PaletteRole::TextSecondary);
    ink.setAlphaF(0.9);
    QColor halo = theme::color(ThemeName::Dark, PaletteRole::BgPrimary);
    halo.setAlphaF(0.55);
    painter.save();
    const double spineLeft = geometry_.spineRect.x * d;
    const double spineRight = (geometry_.spineRect.x + geometry_.spineRect.w) * d;
    // The halo comes first so that the light ink lies on top of it.
    for (const QColor& colour : {halo, ink}) {
        QPen dashed(colour, 1, Qt::CustomDashLine);
        dashed.setDashPattern({4, 4});
        painter.setPen(dashed);
        const double shift = colour == halo ? 1 : 0;
        for (const double x : {spineLeft, spineRight, geometry_.trimLeft * d, geometry_.trimRight * d}) {
            // Half a pixel in puts the line at the middle of a pixel column, where it stays one
            // pixel wide: an edge at 123.7 is drawn at 123.5 and its halo at 124.5.
            const double line = std::floor(x) + 0.5 + shift;
            painter.drawLine(QPointF(line, 0), QPointF(line, height()));
        }
    }
    const auto drawLabel = [&](const QRectF& area, int flags, const QString& text) {
        painter.setPen(halo);
        painter.drawText(area.translated(1, 1), flags, text);
        painter.setPen(ink);
        painter.drawText(area, flags, text);
    };
    QFont font = this->font();
    font.setPixelSize(11);
    painter.setFont(font);
    const double trimLeft = geometry_.trimLeft * d;
    drawLabel(QRectF(trimLeft + 4, 4, width(), 16), Qt::AlignLeft | Qt::AlignTop, kTurnInLabel);
    // Changed only after the turn-in label is drawn, so the heavier, spaced lettering applies to
    // the page labels alone.
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(font);
    for (const auto& [page, label] :
         {std::pair{geometry_.backPage, QStringLiteral("BACK")}, std::pair{geometry_.frontPage, QStringLiteral("FRONT")}}) {
        const QRectF area = coverPixelRect(page, d).adjusted(6, 6, -6, -6);
        drawLabel(area, Qt::AlignRight | Qt::AlignTop, label);
    }
    painter.restore();
}

void CoverEditor::paintLogo(QPainter& painter, const CoverFields& fields)
{
    if (!fields.logo)
        return;
    const QImage source = services_.images.best(fields.logo, PhotoImages::Quality::Display);
    if (source.isNull())
        return;
    // The stored ratio is preferred; the picture's own serves when none above zero is recorded.
    const double aspect = fields.logo->aspectRatio > 0 ? fields.logo->aspectRatio : double(source.width()) / source.height();
    const PhotoPlacement placement = logoPlacement(fields, geometry_, sheetSize(), aspect, pixelsPerInch());
    const QSize size = placement.pixelSize();
    // Made at the screen's pixel density, so the logo stays sharp on high-density screens.
    const double dpr = devicePixelRatioF();
    // Position is absent from the key, so dragging the logo reuses both pictures, while resizing
    // it makes them again. The source's cache key is there so that a newly decoded picture
    // replaces the one before.
    const QString key = QStringLiteral("%1/%2/%3x%4@%5")
                            .arg(QString::fromStdString(fields.logo->id))
                            .arg(source.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
    // Room on each side for the blur to fade out, in widget pixels. At a density of 2, a logo of
    // 100 by 40 is made at 200 by 80 and its shadow at 232 by 112.
    const int margin = 8;
    if (key != logoKey_) {
        const QSize devicePixels = (QSizeF(size) * dpr).toSize();
        const int deviceMargin = int(std::lround(margin * dpr));
        const QImage scaled = source.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        logoPicture_ = QPixmap::fromImage(scaled);
        logoPicture_.setDevicePixelRatio(dpr);
        // A soft shadow: the logo's own shape, blurred and darkened.
        QImage alpha(devicePixels + QSize(2 * deviceMargin, 2 * deviceMargin), QImage::Format_Alpha8);
        alpha.fill(0);
        {
            // An image with only an alpha channel keeps just the logo's coverage and drops its
            // colours, which gives the shape to blur.
            QPainter shape(&alpha);
            shape.drawImage(deviceMargin, deviceMargin, scaled);
        }
        blurAlpha(alpha, 3 * dpr);
        QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::black);
        shadow.setAlphaChannel(alpha);
        logoShadow_ = QPixmap::fromImage(shadow);
        logoShadow_.setDevicePixelRatio(dpr);
        logoKey_ = key;
    }
    const QPointF topLeft = placement.centre - QPointF(size.width() / 2.0, size.height() / 2.0);
    painter.save();
    painter.setOpacity(0.35);
    // Stepping back by the margin lines the shadow up with the logo, and the extra 2 lets it show
    // below the lower edge.
    painter.drawPixmap(topLeft + QPointF(-margin, -margin + 2), logoShadow_);
    painter.setOpacity(1);
    painter.drawPixmap(topLeft, logoPicture_);
    painter.restore();
}

void CoverEditor::ensureTitleLayer(const CoverFields& fields)
{
    const QSize sheet = sheetSize();
    const double dpr = devicePixelRatioF();
    // The front page's width belongs to the key because it sets the title's maximum width, and
    // with it the layout of the lines.
    const QString look = titleLook(fields, pixelsPerInch(), sheet) + QChar(0x1f) + QString::number(dpr) + QChar(0x1f)
                         + QString::number(geometry_.frontPage.w, 'g', 17);
    const bool moved = !(title_.madeAt == fields.textPosOr());
    // While the title is dragged the layer only moves; it is drawn again once it settles.
    if (look == title_.look && (!moved || gestures_.kind() == CoverGesture::Title))
        return;
    // Fonts have to be ready before the layout, which measures the letters.
    bundledfonts::load();
    ensureCoverFont(fields);
    // Noted before the early return for an empty outline, so a cover without a title is not laid
    // out again on each paint; the null image tells paintTitle() to draw nothing.
    title_.look = look;
    title_.madeAt = fields.textPosOr();
    title_.image = QImage();
    title_.bounds = QRectF();
    const double d = pixelsPerInch();
    const TitleBlockLayout block = coverTitleLayout(fields, sheet, d, coverTitleMaxWidth(geometry_, d));
    QRectF bounds;
    for (const TitleLineShape& line : block.lines)
        bounds |= line.outline.boundingRect();
    if (bounds.isEmpty())
        return;
    title_.bounds = bounds;
    double margin = 2;
    // A shadow is assumed unless it is switched off. Its offsets count by absolute value on all
    // four sides, so its direction does not matter. On a sheet 360 pixels high at scale 1 the size
    // is 30.6, and the default blur without offsets gives a margin of 2 + 30.6 × 0.21, about 8.4
    // pixels.
    if (fields.shadowEnabled.value_or(true)) {
        const double size = 0.085 * sheet.height() * fields.titleScaleOr();
        margin += size
                  * (3 * fields.shadowBlur.value_or(0.07) + std::abs(fields.shadowX.value_or(0))
                     + std::abs(fields.shadowY.value_or(0)));
    }
    // Rounded outwards to whole pixels, so nothing is cut off and the origin is a whole number.
    const QRect area = bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    title_.origin = area.topLeft();
    // Drawn at the screen's pixel density, so the type stays sharp on high-density screens.
    title_.image = QImage((QSizeF(area.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    title_.image.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels until it is filled.
    title_.image.fill(Qt::transparent);
    QPainter layer(&title_.image);
    // Lets drawCoverTitle() work in sheet coordinates, although the image covers only the block.
    layer.translate(-title_.origin);
    drawCoverTitle(layer, block, fields, sheet);
}

void CoverEditor::paintTitle(QPainter& painter, const CoverFields& fields)
{
    ensureTitleLayer(fields);
    if (title_.image.isNull())
        return;
    const QSize sheet = sheetSize();
    // The offset is zero unless the title is being dragged. A layer made at 50 % with its origin
    // at 300 and dragged to 55 % of a sheet 900 pixels wide is moved by 45 and drawn at 345.
    const QPointF offset = percentOf(fields.textPosOr(), sheet) - percentOf(title_.madeAt, sheet);
    // Whole pixels: the layer is copied, not resampled.
    painter.drawImage(QPoint(int(std::lround(title_.origin.x() + offset.x())), int(std::lround(title_.origin.y() + offset.y()))),
                      title_.image);
}

} // namespace quillory
