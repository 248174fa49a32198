#include "ui/cover/CoverEditor.h"

#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "output/CoverPlacements.h"
#include "output/CoverTitle.h"
#include "output/CssColor.h"
#include "output/GrainTexture.h"
#include "output/ShapeShadow.h"
#include "session/DesignerSession.h"
#include "session/DisplayLoader.h"
#include "session/PhotoServices.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverDrops.h"
#include "ui/cover/CoverSideMenu.h"
#include "ui/spread/PhotoToolbar.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

const QColor kDefaultCoverColour(0x1a, 0x1a, 0x1e);
// The snap guides are pink whatever the theme, so they read over any photo.
const QColor kGuideColour(0xff, 0x3d, 0x9a);
// The same grain on every drawing, so the back does not shimmer as the cover is edited.
constexpr std::uint32_t kScreenGrainSeed = 0x51ee7;
constexpr int kLogoButtonSize = 20;
constexpr int kBarInset = 12;
constexpr double kLogoBoxShare = 0.32;

const QString kTurnInLabel = QStringLiteral("1\" turn-in (folds inside)");

QString optionalText(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QStringLiteral("-");
}

template <typename T>
QString optionalNumber(const std::optional<T>& value)
{
    return value ? QString::number(double(*value), 'g', 17) : QStringLiteral("-");
}

// Everything the title block's drawing depends on, apart from its anchor.
QString titleLook(const CoverFields& c, double dpi, QSize canvas)
{
    QStringList parts{optionalText(c.title), optionalText(c.eventName), optionalText(c.date), optionalText(c.textAlign),
                      optionalNumber(c.titleScale), optionalNumber(c.vibe), optionalNumber(c.fontItalic),
                      optionalText(c.shadowColor), optionalNumber(c.shadowEnabled), optionalNumber(c.shadowOpacity),
                      optionalNumber(c.shadowBlur), optionalNumber(c.shadowX), optionalNumber(c.shadowY),
                      QString::number(dpi, 'g', 17), QString::number(canvas.width()), QString::number(canvas.height())};
    parts << (c.textColor ? optionalText(*c.textColor) : QStringLiteral("~"));
    parts << (c.fontWeight ? optionalNumber(*c.fontWeight) : QStringLiteral("~"));
    if (c.customFont && *c.customFont)
        parts << QString::fromStdString((*c.customFont)->name) << QString::number(qHash(QByteArray::fromStdString((*c.customFont)->data)));
    return parts.join(QChar(0x1f));
}

QPointF percentOf(Point position, QSize sheet)
{
    return QPointF(position.x / 100 * sheet.width(), position.y / 100 * sheet.height());
}

} // namespace

CoverEditor::CoverEditor(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , drops_(new CoverDrops(services, this))
{
    setObjectName(QStringLiteral("coverEditor"));
    setAccessibleName(QStringLiteral("Album Cover"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    // Files dropped from the desktop are taken by the back and front regions.
    setProperty("data-drop-import", true);

    DesignerSession& session = services.session;
    const PhotoToolbar::Titles titles{QStringLiteral("Move photo"),        QStringLiteral("Drag to swap cover photos"),
                                      QStringLiteral("Zoom photo in"),     QStringLiteral("Zoom photo out"),
                                      QStringLiteral("Rotate left 1 degree"), QStringLiteral("Rotate right 1 degree"),
                                      QStringLiteral("Remove photo")};
    for (const CoverSide side : {CoverSide::Back, CoverSide::Front}) {
        auto* bar = new PhotoToolbar(this, titles);
        const bool back = side == CoverSide::Back;
        bar->setObjectName(back ? QStringLiteral("coverBackBar") : QStringLiteral("coverFrontBar"));
        bar->setAccessibleName(back ? QStringLiteral("Back cover photo tools") : QStringLiteral("Front cover photo tools"));
        bar->hide();
        (back ? backBar_ : frontBar_) = bar;
        connect(bar, &PhotoToolbar::movePressed, this, [this, side](QPointF global) { beginGesture(Gesture::Pan, global, side); });
        connect(bar, &PhotoToolbar::moveDragged, this, [this](QPointF global) { moveGesture(global); });
        connect(bar, &PhotoToolbar::moveReleased, this, [this] { finishGesture(); });
        connect(bar, &PhotoToolbar::swapDragRequested, this, [this, side] {
            auto* drag = new QDrag(this);
            drag->setMimeData(CoverDrops::sideData(side));
            drag->exec(Qt::MoveAction);
        });
        connect(bar, &PhotoToolbar::zoomInClicked, this, [&session, side] { session.zoomCoverPhoto(side, 0.1); });
        connect(bar, &PhotoToolbar::zoomOutClicked, this, [&session, side] { session.zoomCoverPhoto(side, -0.1); });
        connect(bar, &PhotoToolbar::rotateLeftClicked, this, [&session, side] { session.rotateCoverPhoto(side, -1); });
        connect(bar, &PhotoToolbar::rotateRightClicked, this, [&session, side] { session.rotateCoverPhoto(side, 1); });
        connect(bar, &PhotoToolbar::removeClicked, this, [&session, side] { session.clearCoverPhoto(side); });
    }

    const auto logoButton = [this](const QString& name, const QString& title) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setAccessibleName(title);
        button->setToolTip(title);
        button->setFixedSize(kLogoButtonSize, kLogoButtonSize);
        button->setIconSize(QSize(12, 12));
        button->setFocusPolicy(Qt::TabFocus);
        button->hide();
        return button;
    };
    removeLogo_ = logoButton(QStringLiteral("coverRemoveLogo"), QStringLiteral("Remove logo"));
    resizeLogo_ = logoButton(QStringLiteral("coverResizeLogo"), QStringLiteral("Drag to resize the logo"));
    resizeLogo_->setCursor(Qt::SizeFDiagCursor);
    resizeLogo_->installEventFilter(this);
    connect(removeLogo_, &QToolButton::clicked, this, [this] {
        removeLogo_->hide();
        resizeLogo_->hide();
        services_.session.clearCoverLogo();
    });

    connect(&services.images, &PhotoImages::imageReady, this, &CoverEditor::photoReady);
    connect(&pictures_, &FramePictures::prepared, this, [this] { update(); });
    setTheme(ThemeName::Light);
}

CoverEditor::~CoverEditor() = default;

void CoverEditor::setContent(const SpreadRef& cover, const AlbumSettings& settings)
{
    if (cover == cover_ && settings_ && settings_->size == settings.size)
        return;
    if (gesture_ != Gesture::None && cover != cover_) {
        // The cover changed under the gesture (an undo, another album): what it showed is gone.
        clearGesture();
        Q_EMIT gestureActiveChanged(false);
    }
    cover_ = cover && cover->isCover() ? cover : nullptr;
    settings_ = settings;
    if (cover_) {
        geometry_ = coverGeometry(settings, cover_->cover);
        askDisplayCopies();
    }
    setFixedSize(sheetSize());
    placeControls();
    update();
}

void CoverEditor::askDisplayCopies()
{
    // The shown cover's display copies come before those of other spreads.
    DisplayLoader* loader = services_.photos ? &services_.photos->displayLoader() : nullptr;
    if (!loader)
        return;
    const CoverFields& fields = cover_->cover;
    for (const PhotoRef& photo : {fields.backImage, fields.frontImage, fields.logo})
        if (photo)
            loader->requestDisplay(photo, {}, true);
}

void CoverEditor::setZoom(double zoom)
{
    if (zoom == zoom_ || !(zoom > 0))
        return;
    zoom_ = zoom;
    setFixedSize(sheetSize());
    placeControls();
    update();
}

void CoverEditor::setTheme(ThemeName theme)
{
    theme_ = theme;
    backBar_->setTheme(theme);
    frontBar_->setTheme(theme);
    const QColor icon = theme::color(theme, PaletteRole::TextPrimary);
    removeLogo_->setIcon(icons::icon(QStringLiteral("x"), icon, 12));
    resizeLogo_->setIcon(icons::icon(QStringLiteral("scaling"), icon, 12));
    update();
}

QSize CoverEditor::sheetSize() const
{
    if (!cover_ || !settings_)
        return QSize(0, 0);
    return coverPixelSize(cover_->cover, *settings_, pixelsPerInch());
}

CoverFields CoverEditor::shownFields() const
{
    CoverFields fields = cover_ ? cover_->cover : CoverFields{};
    if (liveCrop_)
        (gestureSide_ == CoverSide::Back ? fields.backCrop : fields.frontCrop) = *liveCrop_;
    if (livePos_)
        (gesture_ == Gesture::Logo ? fields.logoPos : fields.textPos) = *livePos_;
    if (liveScale_)
        fields.logoScale = *liveScale_;
    return fields;
}

PhotoRef CoverEditor::sidePhoto(const CoverFields& fields, CoverSide side) const
{
    return side == CoverSide::Back ? fields.backImage : fields.frontImage;
}

bool CoverEditor::sideShowsPhoto(CoverSide side) const
{
    if (!cover_)
        return false;
    const CoverFields& c = cover_->cover;
    if (side == CoverSide::Back)
        return c.backModeOr() != "color" && c.backImage;
    return c.frontImage != nullptr;
}

double CoverEditor::sideAspect(const CoverFields& fields, CoverSide side, const QImage& source) const
{
    const PhotoRef photo = sidePhoto(fields, side);
    if (photo && photo->aspectRatio > 0)
        return photo->aspectRatio;
    return source.isNull() ? 1.0 : double(source.width()) / source.height();
}

QRectF CoverEditor::regionRect(CoverSide side) const
{
    if (!cover_)
        return {};
    return coverPixelRect(coverRegion(shownFields(), geometry_, side), pixelsPerInch());
}

std::optional<CoverSide> CoverEditor::sideAt(QPointF point) const
{
    for (const CoverSide side : {CoverSide::Front, CoverSide::Back})
        if (regionRect(side).contains(point))
            return side;
    return std::nullopt;
}

QRectF CoverEditor::logoRectFor(const CoverFields& fields) const
{
    if (!cover_ || !fields.logo)
        return {};
    const double side = geometry_.backPage.w * pixelsPerInch() * kLogoBoxShare * fields.logoScaleOr();
    const QPointF centre = percentOf(fields.logoPosOr(), sheetSize());
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

QRectF CoverEditor::logoRect() const
{
    return logoRectFor(shownFields());
}

QRectF CoverEditor::titleRectFor(const CoverFields& fields) const
{
    if (title_.bounds.isEmpty())
        return {};
    const QSize sheet = sheetSize();
    const QPointF offset = percentOf(fields.textPosOr(), sheet) - percentOf(title_.madeAt, sheet);
    return title_.bounds.translated(offset);
}

QRectF CoverEditor::titleRect() const
{
    return titleRectFor(shownFields());
}

bool CoverEditor::picturesPending() const
{
    return services_.images.pendingDecodes() > 0 || pictures_.pending() > 0;
}

QRect CoverEditor::repaintRect(const QRectF& rect) const
{
    return rect.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void CoverEditor::photoReady(const QString& photoId)
{
    if (!cover_)
        return;
    const CoverFields& c = cover_->cover;
    for (const PhotoRef& photo : {c.backImage, c.frontImage, c.logo})
        if (photo && QString::fromStdString(photo->id) == photoId) {
            update();
            return;
        }
}

// ---- Drawing ----------------------------------------------------------------------------------

void CoverEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!cover_ || !settings_) {
        painter.fillRect(rect(), theme::color(theme_, PaletteRole::BgPrimary));
        return;
    }
    const CoverFields fields = shownFields();
    const double d = pixelsPerInch();
    painter.fillRect(rect(), cssColorOr(fields.spineColorOr(), kDefaultCoverColour));

    const QRectF back = coverPixelRect(geometry_.back, d);
    if (fields.backModeOr() == "color")
        painter.fillRect(back, cssColorOr(fields.backColorOr(), kDefaultCoverColour));
    else if (fields.backImage)
        paintSide(painter, fields, CoverSide::Back);
    else
        paintPlaceholder(painter, coverPixelRect(geometry_.backPage, d), kBackPlaceholder);
    paintGrain(painter, fields);

    if (fields.frontImage)
        paintSide(painter, fields, CoverSide::Front);
    else
        paintPlaceholder(painter, coverPixelRect(geometry_.frontPage, d), kFrontPlaceholder);
    if (fields.spineModeOr() != "front")
        painter.fillRect(coverPixelRect(geometry_.spineRect, d), cssColorOr(fields.spineColorOr(), kDefaultCoverColour));

    if (hoverSide_) {
        QColor highlight = theme::color(theme_, PaletteRole::Accent);
        highlight.setAlphaF(0.25);
        const QRectF region = regionRect(*hoverSide_);
        painter.fillRect(region, highlight);
        painter.setPen(QPen(theme::color(theme_, PaletteRole::Accent), 2));
        painter.drawRect(region.adjusted(1, 1, -1, -1));
    }
    paintMarks(painter);

    if (guideX_ || guideY_) {
        painter.setPen(Qt::NoPen);
        if (guideX_)
            painter.fillRect(QRectF(std::floor(*guideX_ / 100 * width()), 0, 1, height()), kGuideColour);
        if (guideY_)
            painter.fillRect(QRectF(0, std::floor(*guideY_ / 100 * height()), width(), 1), kGuideColour);
    }
    paintLogo(painter, fields);
    paintTitle(painter, fields);
}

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
    if (box.width() > 24 && box.height() > 24) {
        QPen dashed(ink, 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, theme::kRadiusPx, theme::kRadiusPx);
    }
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
    if (!(strength > 0))
        return;
    const double tilePixels = fields.grainScaleOr() * 7 * pixelsPerInch();
    if (!(tilePixels >= 1))
        return;
    if (grainTile_.isNull() || grainTilePixels_ != tilePixels) {
        static const QImage tile = makeGrainTile(kScreenGrainSeed);
        const int side = std::max(1, int(std::lround(tilePixels)));
        grainTile_ = QPixmap::fromImage(tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        grainTilePixels_ = tilePixels;
    }
    const QRectF back = coverPixelRect(geometry_.back, pixelsPerInch());
    painter.save();
    painter.setOpacity(std::min(1.0, strength));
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
    for (const QColor& colour : {halo, ink}) {
        QPen dashed(colour, 1, Qt::CustomDashLine);
        dashed.setDashPattern({4, 4});
        painter.setPen(dashed);
        const double shift = colour == halo ? 1 : 0;
        for (const double x : {spineLeft, spineRight, geometry_.trimLeft * d, geometry_.trimRight * d}) {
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
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(font);
    for (const auto& [page, label] : {std::pair{geometry_.backPage, QStringLiteral("BACK")}, std::pair{geometry_.frontPage, QStringLiteral("FRONT")}}) {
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
    const double aspect = fields.logo->aspectRatio > 0 ? fields.logo->aspectRatio : double(source.width()) / source.height();
    const PhotoPlacement placement = logoPlacement(fields, geometry_, sheetSize(), aspect, pixelsPerInch());
    const QSize size = placement.pixelSize();
    // Made at the screen's pixel density, so the logo stays sharp on high-density screens.
    const double dpr = devicePixelRatioF();
    const QString key = QStringLiteral("%1/%2/%3x%4@%5")
                            .arg(QString::fromStdString(fields.logo->id))
                            .arg(source.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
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
    painter.drawPixmap(topLeft + QPointF(-margin, -margin + 2), logoShadow_);
    painter.setOpacity(1);
    painter.drawPixmap(topLeft, logoPicture_);
    painter.restore();
}

void CoverEditor::ensureTitleLayer(const CoverFields& fields)
{
    const QSize sheet = sheetSize();
    const double dpr = devicePixelRatioF();
    const QString look = titleLook(fields, pixelsPerInch(), sheet) + QChar(0x1f) + QString::number(dpr) + QChar(0x1f)
                         + QString::number(geometry_.frontPage.w, 'g', 17);
    const bool moved = !(title_.madeAt == fields.textPosOr());
    // While the title is dragged the layer only moves; it is drawn again once it settles.
    if (look == title_.look && (!moved || gesture_ == Gesture::Title))
        return;
    bundledfonts::load();
    ensureCoverFont(fields);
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
    if (fields.shadowEnabled.value_or(true)) {
        const double size = 0.085 * sheet.height() * fields.titleScaleOr();
        margin += size * (3 * fields.shadowBlur.value_or(0.07) + std::abs(fields.shadowX.value_or(0)) + std::abs(fields.shadowY.value_or(0)));
    }
    const QRect area = bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    title_.origin = area.topLeft();
    // Drawn at the screen's pixel density, so the type stays sharp on high-density screens.
    title_.image = QImage((QSizeF(area.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    title_.image.setDevicePixelRatio(dpr);
    title_.image.fill(Qt::transparent);
    QPainter layer(&title_.image);
    layer.translate(-title_.origin);
    drawCoverTitle(layer, block, fields, sheet);
}

void CoverEditor::paintTitle(QPainter& painter, const CoverFields& fields)
{
    ensureTitleLayer(fields);
    if (title_.image.isNull())
        return;
    const QSize sheet = sheetSize();
    const QPointF offset = percentOf(fields.textPosOr(), sheet) - percentOf(title_.madeAt, sheet);
    // Whole pixels: the layer is copied, not resampled.
    painter.drawImage(QPoint(int(std::lround(title_.origin.x() + offset.x())), int(std::lround(title_.origin.y() + offset.y()))),
                      title_.image);
}

// ---- Controls ---------------------------------------------------------------------------------

void CoverEditor::placeControls()
{
    const double d = pixelsPerInch();
    for (const CoverSide side : {CoverSide::Back, CoverSide::Front}) {
        PhotoToolbar* bar = side == CoverSide::Back ? backBar_ : frontBar_;
        if (!sideShowsPhoto(side)) {
            bar->hide();
            continue;
        }
        const QRectF page = coverPixelRect(side == CoverSide::Back ? geometry_.backPage : geometry_.frontPage, d);
        bar->move(int(std::lround(page.center().x() - bar->width() / 2.0)),
                  int(std::lround(page.bottom() - kBarInset - bar->height())));
        const CoverFields& c = cover_->cover;
        bar->setZoomOutEnabled((side == CoverSide::Back ? c.backScaleOr() : c.frontScaleOr()) > 1);
        bar->show();
        bar->raise();
    }
    const QRectF logo = logoRect();
    if (logo.isEmpty()) {
        removeLogo_->hide();
        resizeLogo_->hide();
        return;
    }
    const int half = kLogoButtonSize / 2;
    removeLogo_->move(int(std::lround(logo.right())) - half, int(std::lround(logo.top())) - half);
    resizeLogo_->move(int(std::lround(logo.right())) - half, int(std::lround(logo.bottom())) - half);
}

void CoverEditor::leaveEvent(QEvent* event)
{
    if (gesture_ != Gesture::Resize && !removeLogo_->underMouse() && !resizeLogo_->underMouse()) {
        removeLogo_->hide();
        resizeLogo_->hide();
    }
    QWidget::leaveEvent(event);
}

// ---- Gestures ---------------------------------------------------------------------------------

void CoverEditor::beginGesture(Gesture gesture, QPointF global, std::optional<CoverSide> side)
{
    if (!cover_ || gesture_ != Gesture::None)
        return;
    const CoverFields& c = cover_->cover;
    gesture_ = gesture;
    gestureStart_ = global;
    if (side)
        gestureSide_ = *side;
    switch (gesture) {
    case Gesture::Pan: {
        panMoved_ = false;
        const CoverRect region = coverRegion(c, geometry_, gestureSide_);
        const bool back = gestureSide_ == CoverSide::Back;
        const QImage source = services_.images.peek(sidePhoto(c, gestureSide_)->id, PhotoImages::Quality::Display);
        startCrop_ = fitCoverPhoto(region.w, region.h, sideAspect(c, gestureSide_, source), back ? c.backScaleOr() : c.frontScaleOr(),
                                   back ? c.backCropOr() : c.frontCropOr(),
                                   (back ? c.backRotation : c.frontRotation).value_or(0.0))
                         .crop;
        break;
    }
    case Gesture::Logo:
        startPos_ = c.logoPosOr();
        break;
    case Gesture::Title:
        startPos_ = c.textPosOr();
        break;
    case Gesture::Resize:
        startScale_ = c.logoScaleOr();
        break;
    case Gesture::None:
        return;
    }
    Q_EMIT gestureActiveChanged(true);
}

void CoverEditor::updateGuides(const CoverSnap& snap)
{
    const auto lineX = [this](const std::optional<double>& x) {
        return x ? QRect(int(std::floor(*x / 100 * width())) - 1, 0, 3, height()) : QRect();
    };
    const auto lineY = [this](const std::optional<double>& y) {
        return y ? QRect(0, int(std::floor(*y / 100 * height())) - 1, width(), 3) : QRect();
    };
    if (snap.guideX != guideX_) {
        update(lineX(guideX_));
        update(lineX(snap.guideX));
        guideX_ = snap.guideX;
    }
    if (snap.guideY != guideY_) {
        update(lineY(guideY_));
        update(lineY(snap.guideY));
        guideY_ = snap.guideY;
    }
}

void CoverEditor::moveGesture(QPointF global)
{
    if (gesture_ == Gesture::None || !cover_)
        return;
    const QPointF moved = global - gestureStart_;
    const QSize sheet = sheetSize();
    switch (gesture_) {
    case Gesture::Pan: {
        if (std::abs(moved.x()) > kClickSlop || std::abs(moved.y()) > kClickSlop)
            panMoved_ = true;
        const CoverRect region = coverRegion(cover_->cover, geometry_, gestureSide_);
        const CoverFields panned = panCoverPhoto(cover_->cover, gestureSide_, startCrop_, moved.x(), moved.y(), pixelsPerInch(),
                                                 regionSize(region));
        liveCrop_ = gestureSide_ == CoverSide::Back ? panned.backCropOr() : panned.frontCropOr();
        update(repaintRect(regionRect(gestureSide_)));
        break;
    }
    case Gesture::Logo:
    case Gesture::Title: {
        const QRectF before = gesture_ == Gesture::Logo ? logoRect() : titleRect();
        const Point raw{std::clamp(startPos_.x + moved.x() / sheet.width() * 100, 0.0, 100.0),
                        std::clamp(startPos_.y + moved.y() / sheet.height() * 100, 0.0, 100.0)};
        const CoverSnap snap = snapCoverItem(gesture_ == Gesture::Logo ? CoverItem::Logo : CoverItem::Title, raw, cover_->cover, geometry_);
        livePos_ = snap.position;
        const QRectF after = gesture_ == Gesture::Logo ? logoRect() : titleRect();
        const QRectF layer = gesture_ == Gesture::Title ? QRectF(title_.image.rect()).translated(title_.origin) : QRectF();
        if (gesture_ == Gesture::Title && !layer.isEmpty()) {
            // The shadow reaches past the letters.
            const QPointF shift = after.topLeft() - title_.bounds.topLeft();
            const QPointF was = before.topLeft() - title_.bounds.topLeft();
            update(repaintRect(layer.translated(was)));
            update(repaintRect(layer.translated(shift)));
        } else {
            // The logo's shadow spreads a few pixels.
            update(repaintRect(before.adjusted(-12, -12, 12, 12)));
            update(repaintRect(after.adjusted(-12, -12, 12, 12)));
        }
        updateGuides(snap);
        if (gesture_ == Gesture::Logo)
            placeControls();
        break;
    }
    case Gesture::Resize: {
        const QRectF before = logoRect();
        const double base = geometry_.backPage.w * pixelsPerInch() * kLogoBoxShare;
        liveScale_ = std::clamp(startScale_ + std::max(moved.x(), moved.y()) / base, kMinLogoScale, kMaxLogoScale);
        update(repaintRect(before.adjusted(-12, -12, 12, 12)));
        update(repaintRect(logoRect().adjusted(-12, -12, 12, 12)));
        placeControls();
        break;
    }
    case Gesture::None:
        break;
    }
}

void CoverEditor::clearGesture()
{
    gesture_ = Gesture::None;
    liveCrop_.reset();
    livePos_.reset();
    liveScale_.reset();
    guideX_.reset();
    guideY_.reset();
}

void CoverEditor::finishGesture()
{
    if (gesture_ == Gesture::None)
        return;
    const Gesture gesture = gesture_;
    const CoverSide side = gestureSide_;
    const std::optional<Point> crop = liveCrop_;
    const std::optional<Point> position = livePos_;
    const std::optional<double> scale = liveScale_;
    clearGesture();
    DesignerSession& session = services_.session;
    switch (gesture) {
    case Gesture::Pan:
        if (crop)
            session.setCoverCrop(side, *crop);
        break;
    case Gesture::Logo:
        if (position)
            session.patchCover([p = *position](CoverFields& c) { c.logoPos = p; });
        break;
    case Gesture::Title:
        if (position)
            session.patchCover([p = *position](CoverFields& c) { c.textPos = p; });
        break;
    case Gesture::Resize:
        if (scale)
            session.patchCover([s = std::round(*scale * 100) / 100](CoverFields& c) { c.logoScale = s; });
        break;
    case Gesture::None:
        break;
    }
    placeControls();
    update();
    Q_EMIT gestureActiveChanged(false);
}

void CoverEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !cover_) {
        event->ignore(); // the workspace drags the view with the middle button
        return;
    }
    const QPointF at = event->position();
    pressAt_.reset();
    if (titleRect().contains(at)) {
        beginGesture(Gesture::Title, event->globalPosition());
        return;
    }
    if (logoRect().contains(at)) {
        beginGesture(Gesture::Logo, event->globalPosition());
        return;
    }
    const std::optional<CoverSide> side = sideAt(at);
    if (!side)
        return;
    pressAt_ = at;
    if (sideShowsPhoto(*side))
        beginGesture(Gesture::Pan, event->globalPosition(), side);
}

void CoverEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::MiddleButton) {
        event->ignore(); // the workspace is dragging the view
        return;
    }
    if (gesture_ != Gesture::None) {
        moveGesture(event->globalPosition());
        return;
    }
    const QPointF at = event->position();
    const QRectF logo = logoRect();
    const bool overLogo = !logo.isEmpty() && logo.adjusted(-kLogoButtonSize, -kLogoButtonSize, kLogoButtonSize, kLogoButtonSize).contains(at);
    removeLogo_->setVisible(overLogo);
    resizeLogo_->setVisible(overLogo);
    if (overLogo) {
        placeControls();
        removeLogo_->raise();
        resizeLogo_->raise();
    }
    if (titleRect().contains(at)) {
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("Drag to position the title"));
    } else if (logo.contains(at)) {
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("Drag to position the logo"));
    } else {
        const std::optional<CoverSide> side = sideAt(at);
        setCursor(side && sideShowsPhoto(*side) ? Qt::OpenHandCursor : Qt::ArrowCursor);
        setToolTip(QString());
    }
}

void CoverEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool panned = gesture_ == Gesture::Pan && panMoved_;
    if (gesture_ != Gesture::None)
        finishGesture();
    const std::optional<QPointF> pressed = pressAt_;
    pressAt_.reset();
    if (!pressed || panned)
        return; // a pan that moved is not a click
    if (const std::optional<CoverSide> side = sideAt(event->position()))
        drops_->click(*side);
}

bool CoverEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != resizeLogo_)
        return QWidget::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        beginGesture(Gesture::Resize, mouse->globalPosition());
    else if (type == QEvent::MouseMove && gesture_ == Gesture::Resize)
        moveGesture(mouse->globalPosition());
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && gesture_ == Gesture::Resize)
        finishGesture();
    return true;
}

void CoverEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<CoverSide> side = sideAt(event->pos());
    if (!side || !sideShowsPhoto(*side))
        return;
    auto* menu = new CoverSideMenu(services_, *side, sidePhoto(cover_->cover, *side), this);
    QWidget* top = window();
    menu->openAt(event->globalPos(), QRect(top->mapToGlobal(QPoint(0, 0)), top->size()));
    event->accept();
}

// ---- Drops ------------------------------------------------------------------------------------

void CoverEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (!cover_ || !drops_->accepts(*event->mimeData()))
        return;
    event->acceptProposedAction();
    dragMoveEvent(event);
}

void CoverEditor::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<CoverSide> side = sideAt(event->position());
    if (side != hoverSide_) {
        hoverSide_ = side;
        update();
    }
    if (side)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CoverEditor::dragLeaveEvent(QDragLeaveEvent*)
{
    if (hoverSide_) {
        hoverSide_.reset();
        update();
    }
}

void CoverEditor::dropEvent(QDropEvent* event)
{
    const std::optional<CoverSide> side = sideAt(event->position());
    hoverSide_.reset();
    update();
    if (side && drops_->drop(*event->mimeData(), *side))
        event->acceptProposedAction();
}

} // namespace quillory
