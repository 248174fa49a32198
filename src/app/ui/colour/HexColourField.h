#pragma once
// The "Hex colour" field of the colour dialog: shows "#" and the digits of the current colour.
// What is typed is reduced to hexadecimal digits, at most six; three or six digits make a
// colour, passed on with a leading "#" once the user confirms it (Enter, leaving the field) or
// pauses typing for 400 ms, so the digits typed on the way to a longer value never apply.
// Leaving the field with an incomplete entry shows the current colour again.

#include <QLineEdit>
#include <QTimer>

namespace quillory {

class HexColourField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 6;
    static constexpr int kPauseMs = 400;

    explicit HexColourField(QWidget* parent = nullptr);

    // The colour the field returns to; shown at once unless the field already reads it. A
    // pause that was running is dropped.
    void setColour(const QString& colour);
    QString colour() const { return colour_; }

    // The hexadecimal digits of `typed`, in order, at most six.
    static QString hexDigits(const QString& typed);
    // "#" and the digits when they are three or six, else empty.
    static QString colourOfDigits(const QString& digits);

Q_SIGNALS:
    void colourEntered(const QString& colour);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void reduceTyped(const QString& typed);
    // Passes the typed colour on when it is complete and not the current one.
    void enterTyped();
    QString shownText() const;

    QString colour_;
    QTimer pause_;
};

} // namespace quillory
