/*
 * Keeps the working colour in two forms, as text in colour_ and as HSV numbers, and holds the
 * area, strip, hex field and preview in step with them. A pick changes the numbers, and
 * takeFromPicker() derives the text and announces it. Text from the caller or the hex field goes
 * the other way through setColour(), which emits no signal of the dialog. present() ties the popup
 * to an anchor and watches the anchor's window, so that the popup can follow it until it hides.
 */
#include "ui/colour/ColourDialog.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/colour/ColourArea.h"
#include "ui/colour/HexColourField.h"
#include "ui/colour/HueStrip.h"
#include "ui/colour/SwatchPainting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kControlPx = 32;

// The working colour as a swatch.
class ColourPreview : public QWidget {
public:
    ColourPreview(const QString& colour, const QColor& edge, QWidget* parent)
        : QWidget(parent)
        , colour_(colour)
        , edge_(edge)
    {
        setObjectName(QStringLiteral("colourPreview"));
        setAccessibleName(QStringLiteral("Colour preview"));
        setFixedSize(kControlPx, kControlPx);
    }
    // The edge comes with each call because the swatch knows no theme: a theme change arrives as
    // the same colour with a new edge.
    void showColour(const QString& colour, const QColor& edge)
    {
        colour_ = colour;
        edge_ = edge;
        setToolTip(colour);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintSwatch(painter, QRectF(rect()), colour_, edge_, 6);
    }

private:
    QString colour_;
    QColor edge_;
};

QPushButton* iconButton(const QString& objectName, const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    button->setToolTip(title);
    button->setProperty("variant", QStringLiteral("icon"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kControlPx, kControlPx);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

ColourDialog::ColourDialog(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("colourDialog"));
    setAccessibleName(QStringLiteral("Choose colour"));
    setWindowTitle(QStringLiteral("Choose colour"));
    // The click that closes the dialog from outside does nothing else.
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    // Holds the dialog at its layout's size hint, so it grows when the error label appears and
    // shrinks again when that hides.
    column->setSizeConstraint(QLayout::SetFixedSize);

    area_ = new ColourArea(this);
    area_->setFixedSize(232, 152);
    hue_ = new HueStrip(this);
    hue_->setFixedWidth(232);
    column->addWidget(area_);
    column->addWidget(hue_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    pipette_ = iconButton(QStringLiteral("colourPipette"), QStringLiteral("Pick colour from photo"), this);
    preview_ = new ColourPreview(colour_, theme::color(theme_, PaletteRole::BorderColor), this);
    hex_ = new HexColourField(this);
    hex_->setFixedHeight(kControlPx);
    // The row is as wide as the colour area: what the other three controls leave.
    hex_->setMinimumWidth(0);
    // Ignoring the size hint lets the field take just the rest of the row: 232 - 3 * 32 - 3 * 8 =
    // 112 pixels, or 152 when the pipette is hidden.
    hex_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    close_ = iconButton(QStringLiteral("colourClose"), QStringLiteral("Close"), this);
    row->addWidget(pipette_);
    row->addWidget(preview_);
    row->addWidget(hex_, 1);
    row->addWidget(close_);
    column->addLayout(row);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("colourError"));
    error_->setAccessibleName(QStringLiteral("Error"));
    error_->setWordWrap(true);
    error_->setFixedWidth(232);
    error_->hide();
    column->addWidget(error_);

    connect(area_, &ColourArea::picked, this, [this](double saturation, double value) {
        saturation_ = saturation;
        value_ = value;
        takeFromPicker();
    });
    connect(hue_, &HueStrip::picked, this, [this](double hue) {
        hueDegrees_ = hue;
        // The area's gradient depends on the hue, so it must follow the strip before the new
        // colour is announced.
        area_->setHue(hue);
        takeFromPicker();
    });
    connect(area_, &ColourArea::pickFinished, this, &ColourDialog::editFinished);
    connect(hue_, &HueStrip::pickFinished, this, &ColourDialog::editFinished);
    connect(hex_, &HexColourField::colourEntered, this, [this](const QString& colour) {
        // The working colour is updated first, so a listener that reads it during colourChanged
        // gets the new one. A typed colour is a complete edit and is finished at once.
        setColour(colour);
        Q_EMIT colourChanged(colour);
        Q_EMIT editFinished();
    });
    connect(pipette_, &QPushButton::clicked, this, &ColourDialog::pipetteRequested);
    connect(close_, &QPushButton::clicked, this, &ColourDialog::close);

    setTabOrder(area_, hue_);
    setTabOrder(hue_, pipette_);
    setTabOrder(pipette_, hex_);
    setTabOrder(hex_, close_);
    refreshIcons();
}

QPoint ColourDialog::placement(const QRect& button, QSize dialog, QSize window)
{
    // All values are in the window's coordinates. The left side of the button is preferred and the
    // right side is the fallback. Taking a gap of 8 as an example, a button at 300 and a dialog
    // 256 wide give 300 - 256 - 8 = 36, which stays; a button at 200 gives -64, so the dialog goes
    // to the right of the button.
    int left = button.left() - dialog.width() - kGapPx;
    if (left < kGapPx)
        left = button.left() + button.width() + kGapPx;
    // The lower bound is applied last, here and for the top. In a window too small for the dialog,
    // the left and top gaps are kept and the dialog runs over the right or bottom edge.
    left = std::max(kGapPx, std::min(left, window.width() - dialog.width() - kGapPx));
    int top = button.top() + button.height() / 2 - dialog.height() / 2;
    top = std::min(top, window.height() - dialog.height() - kGapPx);
    top = std::max(top, kGapPx);
    return {left, top};
}

void ColourDialog::present(QWidget* anchor)
{
    anchor_ = anchor;
    // The dialog may be presented again for an anchor in another window, so the filter leaves the
    // old window before the pointer is replaced.
    if (window_)
        window_->removeEventFilter(this);
    window_ = anchor ? anchor->window() : nullptr;
    if (window_)
        window_->installEventFilter(this);
    // The size must be settled before place(), which computes the position from it.
    adjustSize();
    place();
    show();
    raise();
    activateWindow();
    area_->setFocus(Qt::PopupFocusReason);
}

void ColourDialog::place()
{
    if (!anchor_ || !window_)
        return;
    const QRect button(anchor_->mapTo(window_, QPoint(0, 0)), anchor_->size());
    // The larger of hint and current size is used, so the bounds hold for whichever of the two
    // applies.
    const QPoint at = placement(button, sizeHint().expandedTo(size()), window_->size());
    move(window_->mapToGlobal(at));
}

void ColourDialog::setColour(const QString& colour)
{
    // Text that does not parse is still kept and passed to the field and preview, while the HSV
    // numbers, and with them the area and strip, stay as they were.
    colour_ = colour;
    const QColor parsed(colour);
    if (parsed.isValid()) {
        // Greys have no hue: the strip stays where it was.
        if (parsed.hsvHueF() >= 0)
            hueDegrees_ = parsed.hsvHueF() * 360.0;
        // After a hue of 210, "#404040" leaves the hue at 210 and sets saturation to 0 and value
        // to 64 / 255, about 0.25.
        saturation_ = parsed.hsvSaturationF();
        value_ = parsed.valueF();
    }
    showHsv();
    hex_->setColour(colour);
    static_cast<ColourPreview*>(preview_)->showColour(colour_, theme::color(theme_, PaletteRole::BorderColor));
}

void ColourDialog::showHsv()
{
    area_->setHue(hueDegrees_);
    area_->setSaturationValue(saturation_, value_);
    hue_->setHue(hueDegrees_);
}

void ColourDialog::takeFromPicker()
{
    // Hue 210, saturation 0.5 and value 0.8 become "#6699cc". The cap keeps the hue fraction below
    // 1. The numbers are not read back from the rounded text: at value 0 every pick gives
    // "#000000", and reading that back would drop the saturation while the user is still dragging.
    colour_ = QColor::fromHsvF(float(std::min(hueDegrees_, 359.999) / 360.0), float(saturation_), float(value_)).name();
    hex_->setColour(colour_);
    static_cast<ColourPreview*>(preview_)->showColour(colour_, theme::color(theme_, PaletteRole::BorderColor));
    Q_EMIT colourChanged(colour_);
}

void ColourDialog::setErrorText(const QString& text)
{
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
    // The label changes the dialog's height, so an open dialog is fitted and centred on its anchor
    // again. For a hidden one, present() does this.
    if (isVisible()) {
        adjustSize();
        place();
    }
}

QString ColourDialog::errorText() const
{
    return error_->text();
}

void ColourDialog::setSamplingAvailable(bool available)
{
    pipette_->setVisible(available);
}

void ColourDialog::setTheme(ThemeName theme)
{
    theme_ = theme;
    refreshIcons();
    static_cast<ColourPreview*>(preview_)->showColour(colour_, theme::color(theme_, PaletteRole::BorderColor));
}

void ColourDialog::refreshIcons()
{
    const QColor ink = theme::color(theme_, PaletteRole::TextSecondary);
    // The ink colour is handed over when an icon is made, so a theme change needs new icons.
    pipette_->setIcon(icons::icon(QStringLiteral("pipette"), ink, 16));
    close_->setIcon(icons::icon(QStringLiteral("x"), ink, 16));
}

bool ColourDialog::event(QEvent* event)
{
    // The window's shortcuts never fire for keys pressed in here.
    if (event->type() == QEvent::ShortcutOverride) {
        // An accepted override makes Qt deliver the key as an ordinary key press to the focused
        // widget instead of trying shortcuts.
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

bool ColourDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The popup is a window of its own and does not move along with the anchor's window, so it is
    // placed again when that moves or changes size.
    if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void ColourDialog::keyPressEvent(QKeyEvent* event)
{
    // Keys that the child widgets leave over are accepted here even when nothing is done with
    // them, so they go no further.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        close();
}

void ColourDialog::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (window_)
        window_->removeEventFilter(this);
    // Escape, the close button and a click outside all end in a hide, so the signals are sent from
    // here. editFinished comes before closed, and also when nothing was changed, so a receiver
    // must accept an edit without changes.
    Q_EMIT editFinished();
    Q_EMIT closed();
}

} // namespace quillory
