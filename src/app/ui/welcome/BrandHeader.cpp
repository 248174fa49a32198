/*
 * Shows the brand image for the current theme, or an icon with the product name when that image
 * cannot be rendered. The constructor builds both variants and the badge, and showBrand() then
 * decides which variant is visible. A failure is remembered in imageFailed_, so later theme
 * changes keep the fallback until reset() clears the flag and tries again.
 */
#include "ui/welcome/BrandHeader.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <utility>

namespace quillory {

namespace {

// Renders an SVG at `height` logical pixels, keeping its proportions; null when it is missing
// or invalid.
QPixmap renderSvg(const QString& path, int height, qreal ratio)
{
    QSvgRenderer renderer(path);
    // An empty default size is refused as well, since the height is a divisor below.
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    const QSizeF natural = renderer.defaultSize();
    // The width follows the drawing's own proportions: 200 × 50 at height 72 becomes 288 × 72
    // logical pixels, and a ratio of 2 gives a pixmap of 576 × 144 device pixels.
    const QSize logical(qRound(natural.width() * height / natural.height()), height);
    QPixmap pixmap((QSizeF(logical) * ratio).toSize());
    // Has to be set before the painter opens the pixmap, so that the painter works in logical
    // pixels and the target rectangle below fills the whole pixmap.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, which would show through wherever the drawing leaves
    // gaps.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logical)));
    return pixmap;
}

} // namespace

BrandHeader::BrandHeader(QString imagePattern, QWidget* parent)
    : QWidget(parent)
    , imagePattern_(std::move(imagePattern))
{
    setObjectName(QStringLiteral("brandHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("brandImage"));
    image_->setAccessibleName(QStringLiteral("Quillory"));
    image_->setAlignment(Qt::AlignCenter);
    column->addWidget(image_, 0, Qt::AlignHCenter);

    fallback_ = new QWidget(this);
    fallback_->setObjectName(QStringLiteral("brandFallback"));
    auto* row = new QHBoxLayout(fallback_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    fallbackIcon_ = new QLabel(fallback_);
    fallbackIcon_->setObjectName(QStringLiteral("brandFallbackIcon"));
    fallbackIcon_->setAccessibleName(QStringLiteral("Quillory"));
    auto* name = new QLabel(QStringLiteral("Quillory"), fallback_);
    name->setObjectName(QStringLiteral("brandFallbackName"));
    name->setAccessibleName(QStringLiteral("Quillory"));
    row->addWidget(fallbackIcon_);
    row->addWidget(name);
    column->addWidget(fallback_, 0, Qt::AlignHCenter);

    badge_ = new QLabel(QStringLiteral("Atelier"), this);
    badge_->setObjectName(QStringLiteral("editionBadge"));
    badge_->setAccessibleName(QStringLiteral("Atelier"));
    badge_->setAlignment(Qt::AlignCenter);
    QFont badgeFont = badge_->font();
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    badge_->setFont(badgeFont);
    column->addWidget(badge_, 0, Qt::AlignHCenter);

    // Comes last because showBrand() uses the image, the fallback and its icon, which must exist
    // by then.
    showBrand();
}

void BrandHeader::setTheme(ThemeName theme)
{
    theme_ = theme;
    showBrand();
}

void BrandHeader::reset()
{
    imageFailed_ = false;
    showBrand();
}

void BrandHeader::showBrand()
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (!imageFailed_) {
        const QString path = imagePattern_.arg(theme_ == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const QPixmap brand = renderSvg(path, kImageHeightPx, ratio);
        imageFailed_ = brand.isNull();
        // On failure this sets a null pixmap, which clears the image of the theme shown before.
        image_->setPixmap(brand);
    }
    // The fallback icon does not depend on the theme, so it is rendered on the first failure only
    // and then kept.
    if (imageFailed_ && fallbackIcon_->pixmap().isNull())
        fallbackIcon_->setPixmap(renderSvg(QStringLiteral(":/favicon.svg"), 48, ratio));
    image_->setVisible(!imageFailed_);
    fallback_->setVisible(imageFailed_);
}

} // namespace quillory
