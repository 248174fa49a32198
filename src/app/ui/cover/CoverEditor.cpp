/*
 * Builds the cover's editing widget and keeps its size, photo toolbars and logo buttons in step
 * with the cover, the zoom and the theme. setContent stores the cover and works out its geometry,
 * then sizes the widget, places the controls and repaints; setZoom repeats those last three steps.
 * Region, logo and title rectangles come from shownFields, a copy of the cover's fields with the
 * running gesture applied, so a drag is visible before the cover changes. The buttons make their
 * changes through CoverEdits.
 */
#include "ui/cover/CoverEditor.h"

#include "output/CoverPlacements.h"
#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "session/DisplayLoader.h"
#include "session/PhotoServices.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/common/PhotoToolbar.h"
#include "ui/cover/CoverDrops.h"

#include <QDrag>
#include <QToolButton>

#include <cmath>

namespace quillory {

namespace {

constexpr int kBarInset = 12;

} // namespace

// Turns a position given in percent of the sheet into pixels: (50, 25) on a sheet of 800 by 400 is
// (400, 100).
QPointF CoverEditor::percentOf(Point position, QSize sheet)
{
    return QPointF(position.x / 100 * sheet.width(), position.y / 100 * sheet.height());
}

CoverEditor::CoverEditor(ScreenServices& services, QWidget* parent)
    : SheetEditor(parent)
    , services_(services)
    , drops_(new CoverDrops(services, this))
{
    setObjectName(QStringLiteral("coverEditor"));
    setAccessibleName(QStringLiteral("Album Cover"));
    // Qt no longer clears the background before a paint, so painting has to cover the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves arrive without a button held, too.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Files dropped from the desktop are taken by the back and front regions.
    setProperty("data-drop-import", true);

    // The toolbar lambdas below keep a reference to the session, so it must outlive the editor.
    DesignerSession& session = services.session;
    // The order has to match the fields of Titles. Both toolbars share these names, so only the
    // object name of the bar itself tells a back button from a front one.
    const PhotoToolbar::Titles titles{QStringLiteral("Move photo"),           QStringLiteral("Drag to swap cover photos"),
                                      QStringLiteral("Zoom photo in"),        QStringLiteral("Zoom photo out"),
                                      QStringLiteral("Rotate left 1 degree"), QStringLiteral("Rotate right 1 degree"),
                                      QStringLiteral("Remove photo")};
    for (const CoverSide side : {CoverSide::Back, CoverSide::Front}) {
        auto* bar = new PhotoToolbar(this, titles);
        const bool back = side == CoverSide::Back;
        bar->setObjectName(back ? QStringLiteral("coverBackBar") : QStringLiteral("coverFrontBar"));
        bar->setAccessibleName(back ? QStringLiteral("Back cover photo tools") : QStringLiteral("Front cover photo tools"));
        bar->hide();
        (back ? backBar_ : frontBar_) = bar;
        // Only the press names a side; the drag and the release carry on with the gesture it
        // began.
        connect(bar, &PhotoToolbar::movePressed, this,
                [this, side](QPointF global) { beginGesture(CoverGesture::Pan, global, side); });
        connect(bar, &PhotoToolbar::moveDragged, this, [this](QPointF global) { moveGesture(global); });
        connect(bar, &PhotoToolbar::moveReleased, this, [this] { finishGesture(); });
        connect(bar, &PhotoToolbar::swapDragRequested, this, [this, side] {
            // The side travels as "back" or "front" in the mime data, which CoverDrops::drop reads
            // to swap the photos. exec returns when the drag is over.
            auto* drag = new QDrag(this);
            drag->setMimeData(CoverDrops::sideData(side));
            drag->exec(Qt::MoveAction);
        });
        connect(bar, &PhotoToolbar::zoomInClicked, this, [&session, side] { CoverEdits(session).zoomPhoto(side, 0.1); });
        connect(bar, &PhotoToolbar::zoomOutClicked, this, [&session, side] { CoverEdits(session).zoomPhoto(side, -0.1); });
        connect(bar, &PhotoToolbar::rotateLeftClicked, this, [&session, side] { CoverEdits(session).rotatePhoto(side, -1); });
        connect(bar, &PhotoToolbar::rotateRightClicked, this, [&session, side] { CoverEdits(session).rotatePhoto(side, 1); });
        connect(bar, &PhotoToolbar::removeClicked, this, [&session, side] { CoverEdits(session).clearPhoto(side); });
    }

    // These buttons start hidden and without icons; setTheme supplies the icons.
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
    // Resizing is a drag, so the editor watches the button's events instead of its click.
    resizeLogo_->installEventFilter(this);
    connect(removeLogo_, &QToolButton::clicked, this, [this] {
        removeLogo_->hide();
        resizeLogo_->hide();
        CoverEdits(services_.session).clearLogo();
    });

    connect(&services.images, &PhotoImages::imageReady, this, &CoverEditor::photoReady);
    connect(&pictures_, &FramePictures::prepared, this, [this] { update(); });
    // Comes last because it uses both toolbars and both logo buttons.
    setTheme(ThemeName::Light);
}

CoverEditor::~CoverEditor() = default;

void CoverEditor::setContent(const SpreadRef& cover, const AlbumSettings& settings)
{
    // Nothing is redone for the same cover at the same album size. An edited cover has to arrive
    // as a different reference to be noticed.
    if (cover == cover_ && settings_ && settings_->size == settings.size)
        return;
    if (gestures_.isActive() && cover != cover_) {
        // The cover changed under the gesture (an undo, another album): what it showed is gone.
        gestures_.clear();
        Q_EMIT gestureActiveChanged(false);
    }
    // A spread that is not a cover counts as none: the sheet becomes 0 by 0 and the controls are
    // hidden.
    cover_ = cover && cover->isCover() ? cover : nullptr;
    settings_ = settings;
    if (cover_) {
        // Worked out before placeControls, which reads the page rectangles from it. It is in
        // inches, so a zoom does not need it redone.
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
    // Needs a cover; setContent calls this only when there is one.
    const CoverFields& fields = cover_->cover;
    for (const PhotoRef& photo : {fields.backImage, fields.frontImage, fields.logo})
        if (photo)
            loader->requestDisplay(photo, {}, true);
}

void CoverEditor::setZoom(double zoom)
{
    // Written as !(zoom > 0) so that NaN is refused along with zero and negative values.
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
    // A copy, so applying the gesture leaves the stored cover untouched. Without a cover the
    // default fields are used.
    CoverFields fields = cover_ ? cover_->cover : CoverFields{};
    gestures_.applyTo(fields);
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
    // A back photo can stay stored while the back is in colour mode; it then does not count as
    // shown, and its toolbar stays hidden. sidePhoto, by contrast, returns it whatever the mode.
    const CoverFields& c = cover_->cover;
    if (side == CoverSide::Back)
        return c.backModeKind() != BackMode::Color && c.backImage;
    return c.frontImage != nullptr;
}

double CoverEditor::sideAspect(const CoverFields& fields, CoverSide side, const QImage& source) const
{
    // The ratio stored with the photo comes first, then that of the given picture, 3000 by 2000
    // giving 1.5. With neither, the photo counts as square, which also avoids dividing by a null
    // picture's height.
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
    // The front is tested first, so it wins a point that lies in both regions.
    for (const CoverSide side : {CoverSide::Front, CoverSide::Back})
        if (regionRect(side).contains(point))
            return side;
    return std::nullopt;
}

QRectF CoverEditor::logoRectFor(const CoverFields& fields) const
{
    if (!cover_ || !fields.logo)
        return {};
    // The logo's box is square. Its size follows the back page's width and the logo's scale, but
    // its position is a percentage of the whole sheet: a box of 100 at (50, 50) on 800 by 400 has
    // its top left at (350, 150).
    const double side = geometry_.backPage.w * pixelsPerInch() * CoverGestures::kLogoBoxShare * fields.logoScaleOr();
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
    // The title's bounds belong to the position it was made at, so moving it only shifts them:
    // made at 50 percent and now at 60, on a sheet 800 wide, it moves 80 pixels right. No new
    // layout is needed during a drag.
    const QPointF offset = percentOf(fields.textPosOr(), sheet) - percentOf(title_.madeAt, sheet);
    return title_.bounds.translated(offset);
}

QRectF CoverEditor::titleRect() const
{
    return titleRectFor(shownFields());
}

bool CoverEditor::picturesPending() const
{
    // Counts both the decoding shared through the services and the pictures this editor prepares.
    return services_.images.pendingDecodes() > 0 || pictures_.pending() > 0;
}

QRect CoverEditor::repaintRect(const QRectF& rect) const
{
    // Rounds outward before adding the margin: an extent from 10.4 to 30.4 becomes 10 to 31, then
    // 8 to 33.
    return rect.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void CoverEditor::photoReady(const QString& photoId)
{
    if (!cover_)
        return;
    // Pictures the cover does not use cause no repaint, and one used in several places causes a
    // single one.
    const CoverFields& c = cover_->cover;
    for (const PhotoRef& photo : {c.backImage, c.frontImage, c.logo})
        if (photo && QString::fromStdString(photo->id) == photoId) {
            update();
            return;
        }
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
        // Placed by the page and not by regionRect, so a running gesture does not move the bar
        // under the pointer. With the page's bottom at 600, a bar 36 high starts at 552.
        const QRectF page = coverPixelRect(side == CoverSide::Back ? geometry_.backPage : geometry_.frontPage, d);
        bar->move(int(std::lround(page.center().x() - bar->width() / 2.0)),
                  int(std::lround(page.bottom() - kBarInset - bar->height())));
        const CoverFields& c = cover_->cover;
        // A scale of 1 is the smallest zoom, so zooming out is offered only above it.
        bar->setZoomOutEnabled((side == CoverSide::Back ? c.backScaleOr() : c.frontScaleOr()) > 1);
        bar->show();
        bar->raise();
    }
    const QRectF logo = logoRect();
    // Here the logo buttons are hidden or moved, never shown.
    if (logo.isEmpty()) {
        removeLogo_->hide();
        resizeLogo_->hide();
        return;
    }
    // Half a button back from the corner puts each button's middle on it: remove at the top right,
    // resize at the bottom right.
    const int half = kLogoButtonSize / 2;
    removeLogo_->move(int(std::lround(logo.right())) - half, int(std::lround(logo.top())) - half);
    resizeLogo_->move(int(std::lround(logo.right())) - half, int(std::lround(logo.bottom())) - half);
}

void CoverEditor::leaveEvent(QEvent* event)
{
    // The buttons stay during a resize, whose drag may leave the editor, and while the pointer is
    // on one of them; hiding them then would take away the handle in use.
    if (gestures_.kind() != CoverGesture::Resize && !removeLogo_->underMouse() && !resizeLogo_->underMouse()) {
        removeLogo_->hide();
        resizeLogo_->hide();
    }
    SheetEditor::leaveEvent(event);
}

} // namespace quillory
