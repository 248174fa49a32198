/*
 * Draws page templates as small pictures of a page and applies the clicked one to the page side
 * its grid was made for. The grid makes one button for each entry of pageTemplates() and does so
 * once; later session changes reach the buttons through refresh(), as a page shape and a theme.
 * Each button works out its own height from that shape and paints the template's slots from
 * percentages.
 */
#include "ui/properties/PageTemplateGrid.h"

#include "document/AlbumSize.h"
#include "layout/PageTemplates.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// The two limits apply to the whole button, padding included, so the page drawn in it is at most
// 84 - 2 * 4 = 76 px high.
constexpr int kMinHeightPx = 32;
constexpr int kMaxHeightPx = 84;
constexpr int kPagePaddingPx = 4;

} // namespace

PageTemplateButton::PageTemplateButton(const PageTemplate& pageTemplate, QWidget* parent)
    : QAbstractButton(parent)
    , template_(pageTemplate)
{
    const QString name = QString::fromUtf8(pageTemplate.name);
    setToolTip(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size depends on the page shape, so setPageShape() has to fix it again after a change.
    setFixedSize(sizeHint());
}

QString PageTemplateButton::templateId() const
{
    return QString::fromUtf8(template_.id);
}

// The shape applies to the page without its padding. If kWidthPx were 64, the page would be 56 px
// wide: a shape of 0.75 gives 42 + 8 = 50 px, and a shape of 2 gives 120 px, cut to 84.
QSize PageTemplateButton::sizeHint() const
{
    const int pageWidth = kWidthPx - 2 * kPagePaddingPx;
    const int height = int(std::lround(pageWidth * heightOverWidth_)) + 2 * kPagePaddingPx;
    return {kWidthPx, std::clamp(height, kMinHeightPx, kMaxHeightPx)};
}

void PageTemplateButton::setPageShape(double heightOverWidth)
{
    // refresh() passes the shape on theme changes too, so an unchanged one ends here without a new
    // size.
    if (heightOverWidth == heightOverWidth_)
        return;
    heightOverWidth_ = heightOverWidth;
    setFixedSize(sizeHint());
    update();
}

void PageTemplateButton::setTheme(ThemeName theme)
{
    theme_ = theme;
    update();
}

void PageTemplateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Focus, hover and press share one look. WA_Hover, set in the constructor, makes Qt repaint
    // when the pointer enters or leaves.
    const bool active = hasFocus() || underMouse() || isDown();
    // The half pixel puts the 1 px outline on pixel centres, so antialiasing does not spread it
    // over two rows.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme::color(theme_, active ? PaletteRole::Accent : PaletteRole::BorderColor), 1));
    painter.setBrush(theme::color(theme_, active ? PaletteRole::AccentLight : PaletteRole::BgTertiary));
    painter.drawRoundedRect(outer, 6, 6);

    // The page, as wide as the button allows and of the album's shape.
    const QRectF room = QRectF(rect()).adjusted(kPagePaddingPx, kPagePaddingPx, -kPagePaddingPx, -kPagePaddingPx);
    // Tries the full width first and falls back to the full height when the button's height was
    // cut. In a room of 56 by 76 a shape of 2 would need 112 px, so the page becomes 38 by 76,
    // centred.
    QSizeF pageSize(room.width(), room.width() * heightOverWidth_);
    if (pageSize.height() > room.height())
        pageSize = QSizeF(room.height() / heightOverWidth_, room.height());
    const QRectF page(room.center() - QPointF(pageSize.width() / 2, pageSize.height() / 2), pageSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme_, PaletteRole::BgPrimary));
    painter.drawRect(page);

    QColor slotColour = theme::color(theme_, active ? PaletteRole::Accent : PaletteRole::TextMuted);
    slotColour.setAlphaF(active ? 0.55f : 0.45f);
    painter.setBrush(slotColour);
    for (const TemplateSlot& slot : template_.slots) {
        // Slot values are percentages of the page: an x of 50 on a page 56 px wide starts 28 px
        // from its left edge.
        const QRectF area(page.left() + slot.x / 100.0 * page.width(), page.top() + slot.y / 100.0 * page.height(),
                          slot.w / 100.0 * page.width(), slot.h / 100.0 * page.height());
        const QRectF inset = area.adjusted(kSlotInsetPx, kSlotInsetPx, -kSlotInsetPx, -kSlotInsetPx);
        // A slot no larger than its two insets has nothing left to draw and is left out.
        if (inset.width() > 0 && inset.height() > 0)
            painter.drawRoundedRect(inset, 1.5, 1.5);
    }
}

PageTemplateGrid::PageTemplateGrid(ScreenServices& services, PageSide side, QWidget* parent)
    : PropertiesSection(side == PageSide::Right ? QStringLiteral("rightPageLayout") : QStringLiteral("leftPageLayout"),
                        side == PageSide::Right ? QStringLiteral("Right Page Layout") : QStringLiteral("Left Page Layout"),
                        parent)
    , services_(services)
    , side_(side)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QString prefix = side == PageSide::Right ? QStringLiteral("rightTemplate_") : QStringLiteral("leftTemplate_");
    int index = 0;
    for (const PageTemplate& pageTemplate : pageTemplates()) {
        auto* button = new PageTemplateButton(pageTemplate, this);
        button->setObjectName(prefix + QString::fromUtf8(pageTemplate.id));
        grid->addWidget(button, index / kColumns, index % kColumns);
        connect(button, &QAbstractButton::clicked, this,
                [this, id = button->templateId()] { services_.session.frameEdits().applyPageTemplate(side_, id); });
        buttons_.append(button);
        ++index;
    }
    // This column lies just past the last one used. It takes the spare width, so the fixed-size
    // buttons stay together.
    grid->setColumnStretch(kColumns, 1);
    body()->addLayout(grid);

    connect(&services_.session, &DesignerSession::settingsChanged, this, &PageTemplateGrid::refresh);
    connect(&services_.session, &DesignerSession::albumOpenChanged, this, &PageTemplateGrid::refresh);
    connect(&services_.session, &DesignerSession::themeChanged, this, &PageTemplateGrid::refresh);
    refresh();
}

void PageTemplateGrid::refresh()
{
    const std::optional<AlbumSettings>& settings = services_.session.settings();
    const PageInches page = parseAlbumSize(settings ? settings->size : std::nullopt);
    // Height over width: a page of 10 by 8 gives 0.8. A width of zero gives a square instead of a
    // division by zero.
    const double shape = page.width > 0 ? page.height / page.width : 1.0;
    for (PageTemplateButton* button : buttons_) {
        // Catches what is left, such as a height of 0. The shape has to be above zero because
        // paintEvent() may divide by it.
        button->setPageShape(std::isfinite(shape) && shape > 0 ? shape : 1.0);
        button->setTheme(services_.session.theme());
    }
}

} // namespace quillory
