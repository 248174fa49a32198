/*
 * Keeps each bleed's number as item data beside its label, so `millimetres` reads the value itself
 * and not the rounded text.
 */
#include "ui/common/BleedChoice.h"

#include "document/RandomIds.h"
#include "output/PrintBleed.h"

#include <QSignalBlocker>

#include <cmath>

namespace quillory {

namespace {

constexpr double kEighthInch = kMillimetresPerInch / 8;
constexpr double kLabValues[] = {0, 3, kEighthInch};

bool same(double a, double b)
{
    // Values are compared with a tolerance, since one computed or read elsewhere may differ from
    // the list's in the last digits.
    return std::abs(a - b) < 1e-6;
}

} // namespace

BleedChoice::BleedChoice(QWidget* parent)
    : ChevronComboBox(parent)
{
    for (const double value : kLabValues)
        addItem(text(value), value);
    // `activated` fires for the user's choices only, not when the code sets the index.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT chosen(millimetres()); });
}

QString BleedChoice::text(double millimetres)
{
    if (same(millimetres, 0))
        return QStringLiteral("None");
    if (same(millimetres, kEighthInch))
        return QStringLiteral("1/8 in (3.2 mm)");
    return QStringLiteral("%1 mm").arg(QString::fromStdString(shortestDecimal(std::round(millimetres * 100) / 100)));
}

double BleedChoice::millimetres() const
{
    return currentData().toDouble();
}

void BleedChoice::showMillimetres(double millimetres)
{
    const QSignalBlocker quiet(this);
    for (int i = 0; i < count(); ++i) {
        if (same(itemData(i).toDouble(), millimetres)) {
            setCurrentIndex(i);
            return;
        }
    }
    // The added entry stays in the list, so showing the same value again finds it above.
    addItem(text(millimetres), millimetres);
    setCurrentIndex(count() - 1);
}

} // namespace quillory
