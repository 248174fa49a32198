/*
 * Limits what can be typed, reads it back as a double and turns the Up and Down keys into steps
 * from that same reading.
 */
#include "ui/welcome/NumberField.h"

#include "document/AlbumSize.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

namespace quillory {

NumberField::NumberField(double minimum, double step, QWidget* parent)
    : QLineEdit(parent)
    , minimum_(minimum)
    , step_(step)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}(\\.\\d{0,6})?")), this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

double NumberField::number() const
{
    const QString entered = text().trimmed();
    if (entered.isEmpty())
        return 0;
    bool ok = false;
    const double value = entered.toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Steps from the value on the step grid, never below the minimum; an empty field starts
    // at the minimum.
    const double value = number();
    double next = minimum_;
    if (!text().trimmed().isEmpty() && !std::isnan(value)) {
        // Rounding puts an off-grid value on the grid before the step: with minimum 1 and step
        // 0.5, 3.3 rounds to 5 steps, so Up gives 4 and Down gives 3.
        const double steps = std::round((value - minimum_) / step_);
        next = minimum_ + (steps + (event->key() == Qt::Key_Up ? 1 : -1)) * step_;
    }
    next = std::max(next, minimum_);
    setText(QString::fromStdString(formatFixedTrimmed(next, 2)));
    // setText does not emit textEdited, so it is raised here to let listeners for typing hear of
    // key steps too.
    Q_EMIT textEdited(text());
}

} // namespace quillory
