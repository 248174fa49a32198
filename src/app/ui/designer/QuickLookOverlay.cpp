/*
 * Draws the photo chosen in the view state over the host, scaled to fit, with its name and a close
 * button. Closing by the button or the scrim only clears that photo in the view state; the change
 * signal then brings follow(), which closes the overlay. A new photo or a newly loaded image goes
 * through refreshPicture(), which drops the scaled copy, places the controls and asks for a
 * repaint. Painting and placing both rely on pictureRect(), so the press area matches the drawn
 * picture.
 */
#include "ui/designer/QuickLookOverlay.h"

#include "ui/Icons.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "session/DesignerSession.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quillory {

namespace {
constexpr int kEdgePx = 48;       // free space around the picture
constexpr int kNameHeightPx = 40; // the name's line under the picture
} // namespace

QuickLookOverlay::QuickLookOverlay(ScreenServices& services, QWidget* host)
    : WindowOverlay(host)
    , services_(services)
    , name_(new QLabel(this))
    , close_(new QPushButton(this))
    , pictureArea_(new QWidget(this))
{
    setObjectName(QStringLiteral("quickLook"));
    setAccessibleName(QStringLiteral("Quick-look"));
    // Presses on the picture keep it open; the area itself draws nothing.
    pictureArea_->setObjectName(QStringLiteral("quickLookPicture"));
    setContent(pictureArea_);
    name_->setObjectName(QStringLiteral("quickLookName"));
    name_->setAlignment(Qt::AlignCenter);
    close_->setObjectName(QStringLiteral("quickLookClose"));
    close_->setToolTip(QStringLiteral("Close (Esc / Space)"));
    close_->setAccessibleName(QStringLiteral("Close (Esc / Space)"));
    close_->setProperty("variant", QStringLiteral("icon"));
    close_->setFixedSize(40, 40);
    close_->setIconSize(QSize(22, 22));
    connect(close_, &QPushButton::clicked, this, [this] { services_.view.setQuickLookPhoto(nullptr); });

    connect(&services_.view, &DesignerViewState::quickLookPhotoChanged, this, &QuickLookOverlay::follow);
    // Images of other photos become ready too, so the id is compared. For the shown photo a newly
    // ready image replaces what best() gave earlier.
    connect(&services_.images, &PhotoImages::imageReady, this, [this](const QString& id) {
        if (photo_ && id == QString::fromStdString(photo_->id))
            refreshPicture();
    });
    follow();
}

void QuickLookOverlay::follow()
{
    const PhotoRef photo = services_.view.quickLookPhoto();
    // The image is fetched again only when the photo differs from the one held.
    if (photo != photo_) {
        photo_ = photo;
        name_->setText(photo_ ? QString::fromStdString(photo_->name) : QString());
        name_->setAccessibleName(name_->text());
        refreshPicture();
    }
    // The close mark is light on the dark scrim in either theme.
    close_->setIcon(icons::icon(QStringLiteral("x"), theme::color(ThemeName::Dark, PaletteRole::TextPrimary), 22));
    setOpen(photo_ != nullptr);
}

void QuickLookOverlay::refreshPicture()
{
    picture_ = photo_ ? services_.images.best(photo_, PhotoImages::Quality::Display) : QImage();
    scaled_ = QPixmap();
    placeControls();
    update();
}

// In a 1000 x 800 overlay the room is 904 x 664: 48 off each side and another 40 below for the
// name. A 3000 x 2000 picture becomes 904 x 602, centred there. Smaller pictures are scaled up as
// well.
QRect QuickLookOverlay::pictureRect() const
{
    if (picture_.isNull())
        return {};
    const QRect room = rect().adjusted(kEdgePx, kEdgePx, -kEdgePx, -kEdgePx - kNameHeightPx);
    if (room.width() <= 0 || room.height() <= 0)
        return {};
    QSize size = picture_.size();
    size.scale(room.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(room.center());
    return target;
}

void QuickLookOverlay::placeControls()
{
    const QRect picture = pictureRect();
    pictureArea_->setGeometry(picture);
    // The name sits just below the picture, or at mid-height while there is no image to draw.
    const int nameTop = picture.isEmpty() ? height() / 2 : picture.bottom() + 12;
    name_->setGeometry(kEdgePx, nameTop, width() - 2 * kEdgePx, 24);
    close_->move(width() - close_->width() - 16, 16);
}

void QuickLookOverlay::resizeEvent(QResizeEvent* event)
{
    // The drawn size follows the overlay's size, so the scaled copy is dropped and the next paint
    // makes a new one.
    scaled_ = QPixmap();
    placeControls();
    WindowOverlay::resizeEvent(event);
}

void QuickLookOverlay::paintEvent(QPaintEvent* event)
{
    WindowOverlay::paintEvent(event);
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    // The copy is made in device pixels to stay sharp: at ratio 2 a 904 x 602 target gets 1808 x
    // 1204 pixels. Setting the ratio on the pixmap makes it draw at 904 x 602 again.
    const qreal ratio = devicePixelRatioF();
    if (scaled_.isNull()) {
        scaled_ = QPixmap::fromImage(picture_.scaled(target.size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), scaled_);
}

void QuickLookOverlay::scrimPressed()
{
    services_.view.setQuickLookPhoto(nullptr);
}

} // namespace quillory
