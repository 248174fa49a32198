/*
 * Shows the cover themes as painted cards and lets a click apply one through CoverEdits, or clear
 * it. Each card reads its gradient once from the theme's text and keeps the colours and angle for
 * painting. Two different themes meet here: refresh() marks the active cover theme, which is held
 * in the album's settings, while applyTheme() recolours the cards' dot and ring after a change of
 * the session's own light or dark theme.
 */
#include "ui/properties/CoverVibesSection.h"

#include "cover/CoverTheme.h"
#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace quillory {

// A theme's button: its card gradient behind its name, with a dot when it is the album's
// active theme.
class ThemeCard : public QPushButton {
public:
    // Takes only the hex colours and the angle from the card's text: "135deg, #ffffff, #000000"
    // would give 135 degrees and two stops. Stop positions in the text are not read; paintEvent()
    // spaces the colours evenly.
    ThemeCard(const CoverTheme& theme, QWidget* parent)
        : QPushButton(parent)
    {
        static const QRegularExpression colourPattern(QStringLiteral("#[0-9a-fA-F]{3,8}"));
        static const QRegularExpression anglePattern(QStringLiteral("(-?[0-9.]+)deg"));
        const QString card = fromUtf8View(theme.card);
        for (auto it = colourPattern.globalMatch(card); it.hasNext();)
            stops_.append(QColor(it.next().captured(0)));
        const auto angle = anglePattern.match(card);
        // Without an angle the gradient runs from top to bottom, which is 180 degrees in CSS.
        angle_ = angle.hasMatch() ? angle.captured(1).toDouble() : 180.0;
        setText(fromUtf8View(theme.name));
        setMinimumHeight(56);
        setCursor(Qt::PointingHandCursor);
    }
    void setActive(bool active)
    {
        active_ = active;
        update();
    }
    void setDotColour(const QColor& dot, const QColor& focus)
    {
        dot_ = dot;
        focus_ = focus;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moved in by one pixel on each side, so that the two pixel wide ring centred on the
        // outline is not cut off.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // A CSS angle runs clockwise from "to top"; the gradient line spans the box's corners.
        const double radians = angle_ * M_PI / 180.0;
        const QPointF direction(std::sin(radians), -std::cos(radians));
        // Half the gradient line's length: a box 100 wide and 60 high gives 50 at 90 degrees and
        // 30 at 180 degrees, so the first and last colours land on opposite edges.
        const double half = (std::abs(box.width() * direction.x()) + std::abs(box.height() * direction.y())) / 2;
        QLinearGradient gradient(box.center() - direction * half, box.center() + direction * half);
        // Three colours sit at 0, 0.5 and 1. A single colour is placed at 0, because the division
        // would be by zero.
        for (int i = 0; i < stops_.size(); ++i)
            gradient.setColorAt(stops_.size() == 1 ? 0.0 : double(i) / (stops_.size() - 1), stops_[i]);
        QPainterPath shape;
        shape.addRoundedRect(box, theme::kRadiusPx, theme::kRadiusPx);
        painter.fillPath(shape, gradient);
        if (hasFocus() || underMouse()) {
            painter.setPen(QPen(focus_, 2));
            painter.drawPath(shape);
        }
        // Dark text on light cards, light text on dark ones, both from the palettes.
        double lightness = 0;
        // The plain average of the stops decides: lightness 1.0 and 0.5 average 0.75, above 0.6,
        // and get the light palette's text; 1.0 and 0.0 average 0.5 and get the dark palette's. A
        // card with no colours stays at 0 and counts as dark.
        for (const QColor& stop : stops_)
            lightness += stop.lightnessF() / std::max<qsizetype>(1, stops_.size());
        const ThemeName textTheme = lightness > 0.6 ? ThemeName::Light : ThemeName::Dark;
        painter.setPen(theme::color(textTheme, PaletteRole::TextPrimary));
        QFont label = font();
        label.setWeight(QFont::DemiBold);
        painter.setFont(label);
        painter.drawText(box.adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignBottom, text());
        if (active_) {
            painter.setPen(QPen(theme::color(textTheme, PaletteRole::TextPrimary), 1.5));
            painter.setBrush(dot_);
            painter.drawEllipse(QPointF(box.right() - 12, box.top() + 12), 5, 5);
        }
    }

private:
    QList<QColor> stops_;
    double angle_ = 180;
    bool active_ = false;
    QColor dot_, focus_;
};

CoverVibesSection::CoverVibesSection(ScreenServices& services, QWidget* parent)
    : CoverSection(services, QStringLiteral("coverVibes"), QStringLiteral("Vibes"), parent)
{
    auto* hint = new QLabel(QStringLiteral("One tap sets the cover colours, font and the album spread background."), this);
    hint->setObjectName(QStringLiteral("coverVibesHint"));
    hint->setWordWrap(true);
    hint->setProperty("propertiesField", true);
    body()->addWidget(hint);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const CoverTheme& theme : coverThemes()) {
        auto* card = new ThemeCard(theme, this);
        const QString name = fromUtf8View(theme.name);
        card->setObjectName(QStringLiteral("coverThemeCard") + QString(name).remove(QLatin1Char(' ')));
        // Also the key by which refresh() finds the active card, so it has to stay equal to the
        // theme's name.
        card->setAccessibleName(name);
        card->setToolTip(QStringLiteral("Apply the %1 vibe to the whole album").arg(name));
        // Holds a reference to the theme, not a copy, so the entries of coverThemes() have to
        // outlive this section.
        connect(card, &QPushButton::clicked, this, [this, &theme] { CoverEdits(services_.session).applyTheme(theme); });
        // Two cards to a row: index 3 goes to row 1, column 1.
        grid->addWidget(card, index / 2, index % 2);
        themeCards_.append(card);
        ++index;
    }
    body()->addLayout(grid);
    clearVibe_ = new QPushButton(QStringLiteral("Clear vibe"), this);
    clearVibe_->setObjectName(QStringLiteral("coverClearVibe"));
    clearVibe_->setAccessibleName(QStringLiteral("Clear vibe"));
    clearVibe_->setToolTip(QStringLiteral("Remove the vibe — white spreads + neutral cover (keeps your photos, logo & title)"));
    connect(clearVibe_, &QPushButton::clicked, this, [this] { CoverEdits(services_.session).clearTheme(); });
    body()->addWidget(clearVibe_);

    connect(&services_.session, &DesignerSession::themeChanged, this, &CoverVibesSection::applyTheme);
    // Has to follow the loop that makes the cards, as it colours those in the list; the signal
    // only reports later changes.
    applyTheme();
}

void CoverVibesSection::refresh(const CoverFields& cover)
{
    CoverSection::refresh(cover);
    const auto& settings = services_.session.settings();
    // The name may be missing at either level of the optional or have no settings to be in; each
    // case gives an empty string, meaning that no theme is active.
    const QString active =
        settings && settings->activeVibe && *settings->activeVibe ? QString::fromStdString(**settings->activeVibe) : QString();
    for (ThemeCard* card : themeCards_)
        card->setActive(card->accessibleName() == active);
    // There is nothing to clear without an active theme, so the button is hidden then.
    clearVibe_->setVisible(!active.isEmpty());
}

void CoverVibesSection::applyTheme()
{
    const ThemeName name = services_.session.theme();
    // The dot and the focus ring get the same accent colour, though the card can hold two
    // different ones.
    for (ThemeCard* card : themeCards_)
        card->setDotColour(theme::color(name, PaletteRole::Accent), theme::color(name, PaletteRole::Accent));
}

} // namespace quillory
