/*
 * Turns free typing into a colour that is announced once. Each edit passes through `reduceTyped`,
 * which rewrites the text and restarts the pause; the end of the pause, Enter and loss of focus
 * then meet in `enterTyped`, which emits only when the digits form a colour other than `colour_`.
 * `setColour` comes from the other side and changes the field without emitting.
 */
#include "ui/colour/HexColourField.h"

#include <QColor>

namespace quillory {

HexColourField::HexColourField(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("colourHex"));
    setAccessibleName(QStringLiteral("Hex colour"));
    setToolTip(QStringLiteral("Hex colour"));
    // "#" and six digits; anything longer is cut back to six digits as it is typed.
    setMaxLength(1 + kMaxDigits + 1);
    // `textEdited` reports the user's edits but not `setText`, so the rewriting in `reduceTyped`
    // does not call itself again.
    connect(this, &QLineEdit::textEdited, this, &HexColourField::reduceTyped);
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &HexColourField::enterTyped);
    connect(this, &QLineEdit::returnPressed, this, &HexColourField::enterTyped);
}

QString HexColourField::hexDigits(const QString& typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (digits.size() == kMaxDigits)
            break;
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            digits.append(c);
    }
    return digits;
}

QString HexColourField::colourOfDigits(const QString& digits)
{
    // "12f" gives "#12f", while "12f4" gives an empty string, which the callers take as
    // incomplete.
    return digits.size() == 3 || digits.size() == 6 ? QLatin1Char('#') + digits : QString();
}

void HexColourField::setColour(const QString& colour)
{
    if (colour_ != colour)
        pause_.stop();
    colour_ = colour;
    const QString shown = shownText();
    // Case is ignored so that typed "#ABCDEF" stays as it is when the colour comes back in lower
    // case; `setText` would also move the caret to the end.
    if (text().compare(shown, Qt::CaseInsensitive) != 0)
        setText(shown);
}

QString HexColourField::shownText() const
{
    // Colour texts other than hexadecimal ones are shown by their hexadecimal value.
    if (colour_.startsWith(QLatin1Char('#')) && hexDigits(colour_).size() == colour_.size() - 1)
        return colour_;
    const QColor parsed(colour_);
    return parsed.isValid() ? parsed.name() : QStringLiteral("#");
}

void HexColourField::reduceTyped(const QString& typed)
{
    const QString digits = hexDigits(typed);
    const QString reduced = QLatin1Char('#') + digits;
    // With "#12g3" and the caret after "g", two digits precede it: the text becomes "#123" and the
    // caret goes to position 3, after the "2".
    if (reduced != typed) {
        // Keep the caret after the same digits it followed.
        const int digitsBefore = hexDigits(typed.left(cursorPosition())).size();
        setText(reduced);
        setCursorPosition(1 + digitsBefore);
    }
    pause_.start();
}

void HexColourField::enterTyped()
{
    pause_.stop();
    const QString colour = colourOfDigits(hexDigits(text()));
    if (colour.isEmpty() || colour.compare(colour_, Qt::CaseInsensitive) == 0)
        return;
    // Stored before the signal, so a slot that hands the same colour back through `setColour`
    // finds nothing to change.
    colour_ = colour;
    Q_EMIT colourEntered(colour);
}

void HexColourField::focusOutEvent(QFocusEvent* event)
{
    if (colourOfDigits(hexDigits(text())).isEmpty())
        setText(shownText());
    else
        enterTyped();
    QLineEdit::focusOutEvent(event);
}

} // namespace quillory
