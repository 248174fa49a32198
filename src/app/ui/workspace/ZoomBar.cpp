/*
 * Builds and updates a row of zoom and view controls that applies nothing itself. A click on a
 * toggle sends the opposite of the state last set, and the button changes its look only when the
 * matching setter is called; the slider sends a percentage, and setPercent brings back the one in
 * force. The constructor creates the widgets from left to right, connects them, and then runs the
 * setters, so that flags, looks and icons agree from the start. Setters that show or hide parts
 * also resize the bar.
 */
#include "ui/workspace/ZoomBar.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

namespace quillory {

namespace {
constexpr int kIconPx = 16;
// Both ends are in percent and also decide in setPercent when a zoom button is disabled. They
// should stay multiples of kSliderStep: the slider's handler rounds to that step, and with a
// minimum of 12 it would send 10.
constexpr int kSliderMin = 10;
constexpr int kSliderMax = 300;
constexpr int kSliderStep = 5;
} // namespace

ZoomBar::ZoomBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("zoomBar"));
    setAccessibleName(QStringLiteral("Zoom"));
    // Has to exist before the first addButton call, which appends to layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 12, 4);
    row->setSpacing(4);

    numbers_ = addButton(QStringLiteral("zoomBarNumbers"), QStringLiteral("On"), QStringLiteral("Toggle photo numbers"));
    names_ = addButton(QStringLiteral("zoomBarNames"), QStringLiteral("Names"), QStringLiteral("Toggle photo file names"));
    flip_ = addButton(QStringLiteral("zoomBarFlip"), QStringLiteral("Flip"),
                      QStringLiteral("Flip the whole spread horizontally (swap left and right pages)"));
    divider_ = new QFrame(this);
    divider_->setObjectName(QStringLiteral("zoomBarDivider"));
    divider_->setFixedSize(1, 20);
    row->addSpacing(2);
    row->addWidget(divider_);
    row->addSpacing(2);
    // Icons only, named by their tooltips: the bar keeps its width on narrow windows.
    guides_ = addButton(QStringLiteral("zoomBarGuides"), {}, QStringLiteral("Guides"));
    guides_->setAccessibleDescription(QStringLiteral("Show the trim, the bleed and the safe zone"));
    proof_ = addButton(QStringLiteral("zoomBarProofColours"), {}, QStringLiteral("Proof colours"));
    gamut_ = addButton(QStringLiteral("zoomBarGamutWarning"), {}, QStringLiteral("Gamut warning"));
    gamut_->setAccessibleDescription(QStringLiteral("Mark colours the album's colour space cannot print"));
    printDivider_ = new QFrame(this);
    printDivider_->setObjectName(QStringLiteral("zoomBarDivider"));
    printDivider_->setFixedSize(1, 20);
    row->addSpacing(2);
    row->addWidget(printDivider_);
    row->addSpacing(2);
    zoomOut_ = addButton(QStringLiteral("zoomBarZoomOut"), {}, QStringLiteral("Zoom Out"));

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("zoomBarSlider"));
    slider_->setAccessibleName(QStringLiteral("Zoom (% of actual print size)"));
    slider_->setToolTip(QStringLiteral("Zoom (% of actual print size)"));
    slider_->setRange(kSliderMin, kSliderMax);
    slider_->setSingleStep(kSliderStep);
    slider_->setPageStep(kSliderStep * 5);
    slider_->setFixedWidth(120);
    row->addWidget(slider_);

    percentLabel_ = new QLabel(this);
    percentLabel_->setObjectName(QStringLiteral("zoomBarPercent"));
    percentLabel_->setAccessibleName(QStringLiteral("Zoom percentage"));
    percentLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for "300%" so the bar keeps its width while zooming.
    percentLabel_->setMinimumWidth(percentLabel_->fontMetrics().horizontalAdvance(QStringLiteral("300%")) + 4);
    row->addWidget(percentLabel_);

    zoomIn_ = addButton(QStringLiteral("zoomBarZoomIn"), {}, QStringLiteral("Zoom In"));
    fit_ = addButton(QStringLiteral("zoomBarFit"), QStringLiteral("Fit"), QStringLiteral("Fit spread to workspace size"));
    hint_ = new QLabel(QStringLiteral("Ctrl + Scroll"), this);
    hint_->setObjectName(QStringLiteral("zoomBarHint"));
    hint_->setProperty("role", QStringLiteral("muted"));
    row->addSpacing(4);
    row->addWidget(hint_);

    for (QPushButton* iconOnly : {zoomOut_, zoomIn_, guides_, proof_, gamut_})
        iconOnly->setProperty("variant", QStringLiteral("icon"));

    // The toggles are not checkable buttons, and a click leaves the flag alone. With showNumbers_
    // true, each click sends false until setShowNumbers(false) is called.
    connect(numbers_, &QPushButton::clicked, this, [this] { Q_EMIT showNumbersToggled(!showNumbers_); });
    connect(names_, &QPushButton::clicked, this, [this] { Q_EMIT showNamesToggled(!showNames_); });
    connect(flip_, &QPushButton::clicked, this, &ZoomBar::flipRequested);
    connect(guides_, &QPushButton::clicked, this, [this] { Q_EMIT showGuidesToggled(!showGuides_); });
    connect(proof_, &QPushButton::clicked, this, [this] { Q_EMIT proofColoursToggled(!proofColours_); });
    connect(gamut_, &QPushButton::clicked, this, [this] { Q_EMIT gamutWarningToggled(!gamutWarning_); });
    connect(zoomOut_, &QPushButton::clicked, this, &ZoomBar::zoomOutRequested);
    connect(zoomIn_, &QPushButton::clicked, this, &ZoomBar::zoomInRequested);
    connect(fit_, &QPushButton::clicked, this, &ZoomBar::fitRequested);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // Steps of 5 whether dragged or clicked.
        const int stepped = (value + kSliderStep / 2) / kSliderStep * kSliderStep;
        // Adding 2 before the integer division rounds to the nearest step: 12 gives 14 / 5 = 2, so
        // 10, while 13 gives 15 / 5 = 3, so 15.
        Q_EMIT percentChosen(stepped);
    });

    // The setters use the widgets without a null check, so they can run only once all of them
    // exist. None of them emits a signal of the bar.
    setPercent(100);
    setShowNumbers(true);
    setShowNames(false);
    setShowGuides(false);
    setProofColours(false, false);
    setGamutWarning(false);
    setTheme(ThemeName::Light);
}

// Appends to the end of the row, so the order of the calls is the order on screen. The title
// doubles as the accessible name, which the buttons without text depend on.
QPushButton* ZoomBar::addButton(const QString& objectName, const QString& text, const QString& title)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setToolTip(title);
    button->setAccessibleName(title);
    button->setProperty("zoomBar", true);
    button->setIconSize(QSize(kIconPx, kIconPx));
    button->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a click does not take the keyboard focus from the widget that has
    // it.
    button->setFocusPolicy(Qt::TabFocus);
    layout()->addWidget(button);
    return button;
}

void ZoomBar::setPercent(int percent)
{
    percent_ = percent;
    percentLabel_->setText(QString::number(percent) + QLatin1Char('%'));
    // Without the blocker, setValue would fire valueChanged and come back as percentChosen,
    // rounded to a step: showing 83 would ask for a zoom of 85.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(percent);
    zoomOut_->setEnabled(percent > kSliderMin);
    zoomIn_->setEnabled(percent < kSliderMax);
}

void ZoomBar::setShowNumbers(bool on)
{
    showNumbers_ = on;
    numbers_->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    numbers_->setProperty("active", on);
    // A style sheet does not look at a dynamic property again when it changes; taking the style
    // off and putting it back makes rules that select on "active" apply.
    numbers_->style()->unpolish(numbers_);
    numbers_->style()->polish(numbers_);
}

void ZoomBar::setShowNames(bool on)
{
    showNames_ = on;
    names_->setProperty("active", on);
    names_->style()->unpolish(names_);
    names_->style()->polish(names_);
}

namespace {

void markActive(QPushButton* button, bool on)
{
    button->setProperty("active", on);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

void ZoomBar::setShowGuides(bool on)
{
    showGuides_ = on;
    markActive(guides_, on);
}

void ZoomBar::setProofColours(bool on, bool available)
{
    // Proofing counts as on only where it is available, so a request for it in an sRGB album
    // leaves the flag false and the next click, once the button is enabled, sends true.
    proofColours_ = on && available;
    proof_->setEnabled(available);
    const QString title = available ? QStringLiteral("Proof colours: show them as they print in the album's colour space")
                                    : QStringLiteral("Proof colours: the album prints in sRGB, as the screen shows it; "
                                                     "choose another colour space under Print to proof its colours");
    proof_->setToolTip(title);
    proof_->setAccessibleDescription(title);
    markActive(proof_, proofColours_);
    // The warning button shows only while proofing. gamutWarning_ is left as it is, so the button
    // returns with its earlier state.
    gamut_->setVisible(proofColours_);
    gamut_->setToolTip(QStringLiteral("Gamut warning: mark colours the album's colour space cannot print"));
    // Hiding or showing a button changes the width the row needs, and the bar takes its new size
    // here.
    adjustSize();
}

void ZoomBar::setGamutWarning(bool on)
{
    gamutWarning_ = on;
    markActive(gamut_, on);
}

void ZoomBar::setSpreadControlsVisible(bool visible)
{
    // The list type is spelled out because buttons and a frame are mixed, from which no common
    // type can be deduced. printDivider_ stays, as the print toggles remain for the cover.
    for (QWidget* widget : std::initializer_list<QWidget*>{numbers_, names_, flip_, divider_})
        widget->setVisible(visible);
    const QString fitTitle = visible ? QStringLiteral("Fit spread to workspace size") : QStringLiteral("Fit cover to screen");
    fit_->setToolTip(fitTitle);
    fit_->setAccessibleName(fitTitle);
    adjustSize();
}

// The colour goes into each icon when it is made, so a change of theme has to make and set them
// all again.
void ZoomBar::setTheme(ThemeName theme)
{
    const QColor icon = theme::color(theme, PaletteRole::TextSecondary);
    numbers_->setIcon(icons::icon(QStringLiteral("hash"), icon, kIconPx));
    names_->setIcon(icons::icon(QStringLiteral("type"), icon, kIconPx));
    flip_->setIcon(icons::icon(QStringLiteral("flip-horizontal-2"), icon, kIconPx));
    guides_->setIcon(icons::icon(QStringLiteral("frame"), icon, kIconPx));
    proof_->setIcon(icons::icon(QStringLiteral("palette"), icon, kIconPx));
    gamut_->setIcon(icons::icon(QStringLiteral("triangle-alert"), icon, kIconPx));
    zoomOut_->setIcon(icons::icon(QStringLiteral("zoom-out"), icon, kIconPx));
    zoomIn_->setIcon(icons::icon(QStringLiteral("zoom-in"), icon, kIconPx));
    fit_->setIcon(icons::icon(QStringLiteral("scan"), icon, kIconPx));
}

} // namespace quillory
