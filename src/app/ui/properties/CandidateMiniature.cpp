/*
 * Draws a layout candidate as a small clickable spread filled with the actual photos. render()
 * paints pages, slots and crease into a pixmap, which paintEvent() keeps in cached_ and places
 * inside a frame drawn afresh each time. Whatever changes the pixmap's content must clear cached_
 * before update(), as the setters and photoPictureChanged() do; otherwise the old picture stays on
 * screen. Hover, focus and the disabled look stay outside the cache, so they cost no new
 * rendering.
 */
#include "ui/properties/CandidateMiniature.h"

#include "session/InProcessRenditions.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// The part of `picture` that covers `target`'s shape, centred.
QRectF coverSource(QSizeF picture, QSizeF target)
{
    // The larger ratio makes the picture fill both directions. A 400 x 300 picture for a 100 x 100
    // target gives scale 1/3, so a 300 x 300 part starting at (50, 0) is used. Neither size may
    // have a zero side.
    const double scale = std::max(target.width() / picture.width(), target.height() / picture.height());
    const QSizeF used(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((picture.width() - used.width()) / 2, (picture.height() - used.height()) / 2), used);
}

} // namespace

CandidateMiniature::CandidateMiniature(const LayoutCandidate& candidate, std::vector<PhotoRef> photos, PhotoImages& images,
                                       QWidget* parent)
    : QAbstractButton(parent)
    , candidate_(candidate)
    , photos_(std::move(photos))
    , images_(images)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets layouts ask heightForWidth(), so the button's height follows the spread's shape.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CandidateMiniature::setSpreadShape(double widthOverHeight)
{
    // Written as a negation so that NaN is refused along with zero and negative values; the ratio
    // is used as a divisor later.
    if (!(widthOverHeight > 0) || widthOverHeight == widthOverHeight_)
        return;
    widthOverHeight_ = widthOverHeight;
    cached_ = QPixmap();
    updateGeometry();
    update();
}

void CandidateMiniature::setTheme(ThemeName theme)
{
    if (theme == theme_)
        return;
    theme_ = theme;
    cached_ = QPixmap();
    update();
}

void CandidateMiniature::setPageColours(const QString& left, const QString& right)
{
    if (left == leftColour_ && right == rightColour_)
        return;
    leftColour_ = left;
    rightColour_ = right;
    cached_ = QPixmap();
    update();
}

void CandidateMiniature::photoPictureChanged(const QString& photoId)
{
    const std::string id = photoId.toStdString();
    // Pictures of photos this candidate does not show are ignored, which spares the other
    // miniatures a new rendering.
    const bool mine = std::any_of(photos_.begin(), photos_.end(), [&](const PhotoRef& p) { return p && p->id == id; });
    if (!mine)
        return;
    cached_ = QPixmap();
    update();
}

int CandidateMiniature::heightForWidth(int width) const
{
    // The padding is taken off before the ratio is applied and added back after, since only the
    // inner area has the spread's shape. At least 1 pixel of width is assumed for very narrow
    // buttons.
    const double inner = std::max(1, width - 2 * kPaddingPx);
    return int(std::lround(inner / widthOverHeight_)) + 2 * kPaddingPx;
}

QSize CandidateMiniature::sizeHint() const
{
    return {128, heightForWidth(128)};
}

void CandidateMiniature::resizeEvent(QResizeEvent* event)
{
    cached_ = QPixmap();
    QAbstractButton::resizeEvent(event);
}

PhotoRef CandidateMiniature::photoAt(int index) const
{
    // An index outside the list gives null, which render() draws as a plain filled slot.
    return index >= 0 && std::size_t(index) < photos_.size() ? photos_[std::size_t(index)] : nullptr;
}

QPixmap CandidateMiniature::render(QSize size, qreal dpr)
{
    // The pixmap holds device pixels while painting uses logical ones: a size of 100 x 50 at a
    // ratio of 2 gives 200 x 100 pixels.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF spread(QPointF(0, 0), QSizeF(size));
    // The pages in the spread's own colours (album data); a colour that does not parse
    // shows as the panel's background.
    const auto pageColour = [this](const QString& text) {
        const QColor colour(text);
        return colour.isValid() ? colour : theme::color(theme_, PaletteRole::BgPrimary);
    };
    painter.fillRect(QRectF(0, 0, spread.width() / 2, spread.height()), pageColour(leftColour_));
    painter.fillRect(QRectF(spread.width() / 2, 0, spread.width() / 2, spread.height()), pageColour(rightColour_));

    const auto drawSlots = [&](const PageSlots& slots, double pageLeft) {
        for (const CandidateSlot& slot : slots) {
            // Slot values are percentages of one page, so horizontal ones are halved to fit the
            // spread. On a 200 wide spread, a right page slot with x 10 and w 80 starts at 200 *
            // (50 + 5) / 100 = 110 and is 80 wide.
            const QRectF area(spread.width() * (pageLeft + slot.x * 0.5) / 100.0, spread.height() * slot.y / 100.0,
                              spread.width() * slot.w * 0.5 / 100.0, spread.height() * slot.h / 100.0);
            const PhotoRef photo = photoAt(slot.photoIndex);
            // A slot this small is served fully by the thumbnail; the display copy is asked
            // for only when the slot has more pixels than a thumbnail.
            const QSizeF need = area.size() * dpr;
            const PhotoImages::Quality quality = std::max(need.width(), need.height()) > kThumbnailMax
                                                     ? PhotoImages::Quality::Display
                                                     : PhotoImages::Quality::Thumbnail;
            const QImage picture = photo ? images_.best(photo, quality) : QImage();
            // Covers an empty slot, a picture not available yet and a slot under one pixel; it
            // also keeps zero sizes out of coverSource(). When the picture arrives,
            // photoPictureChanged() clears the cache and the slot is drawn again.
            if (picture.isNull() || area.width() < 1 || area.height() < 1) {
                painter.fillRect(area, theme::color(theme_, PaletteRole::BorderColor));
                continue;
            }
            // Scaled once to the slot's pixels: a smooth reduction of the whole picture.
            const QRectF source = coverSource(QSizeF(picture.size()), area.size());
            const QSize pixels = (area.size() * dpr).toSize().expandedTo(QSize(1, 1));
            const QImage fitted =
                picture.copy(source.toAlignedRect()).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(area, fitted);
        }
    };
    drawSlots(candidate_.left, 0);
    drawSlots(candidate_.right, 50);

    QColor crease = theme::color(theme_, PaletteRole::TextMuted);
    crease.setAlphaF(0.6f);
    // One device pixel wide at any screen scale.
    painter.setPen(QPen(crease, 1.0 / dpr));
    painter.drawLine(QPointF(spread.width() / 2, 0), QPointF(spread.width() / 2, spread.height()));
    return pixmap;
}

void CandidateMiniature::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isEnabled() && (hasFocus() || underMouse() || isDown());
    // The half pixel inset puts the one pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme::color(theme_, active ? PaletteRole::Accent : PaletteRole::BorderColor), active ? 2 : 1));
    painter.setBrush(theme::color(theme_, PaletteRole::BgTertiary));
    painter.drawRoundedRect(outer, 6, 6);

    const QRect inner = rect().adjusted(kPaddingPx, kPaddingPx, -kPaddingPx, -kPaddingPx);
    QSizeF fit(inner.width(), inner.width() / widthOverHeight_);
    // Width is tried first, then height if the result is too tall. An inner area of 116 x 40 with
    // ratio 2 gives 116 x 58, so 80 x 40 is used and centred.
    if (fit.height() > inner.height())
        fit = QSizeF(inner.height() * widthOverHeight_, inner.height());
    // Never empty, because an empty pixmap is null and would be rendered again on every paint.
    const QSize miniature = fit.toSize().expandedTo(QSize(1, 1));
    const qreal dpr = devicePixelRatioF();
    if (cached_.isNull() || cached_.deviceIndependentSize().toSize() != miniature)
        cached_ = render(miniature, dpr);
    const QPoint at =
        inner.topLeft() + QPoint((inner.width() - miniature.width()) / 2, (inner.height() - miniature.height()) / 2);
    // Set after the frame is drawn, so only the miniature fades when the button is disabled.
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawPixmap(at, cached_);
}

} // namespace quillory
