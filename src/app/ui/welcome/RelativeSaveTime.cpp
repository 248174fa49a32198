#include "ui/welcome/RelativeSaveTime.h"

#include <QDateTime>

#include <cmath>

namespace quillory {

namespace {
// Halves go upwards, also for negative values (a save time slightly in the future).
qint64 roundHalfUp(double value)
{
    return static_cast<qint64>(std::floor(value + 0.5));
}
} // namespace

QString relativeSaveTime(qint64 savedAt, qint64 now, const QLocale& locale)
{
    if (savedAt == 0)
        return QStringLiteral("Not saved yet");
    const qint64 minutes = roundHalfUp(double(now - savedAt) / 60000.0);
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QStringLiteral("Edited %1 min ago").arg(minutes);
    const qint64 hours = roundHalfUp(double(minutes) / 60.0);
    if (hours < 24)
        return QStringLiteral("Edited %1 hr ago").arg(hours);
    const qint64 days = roundHalfUp(double(hours) / 24.0);
    if (days < 30)
        return QStringLiteral("Edited %1 day%2 ago").arg(days).arg(days == 1 ? QString() : QStringLiteral("s"));
    const QDate date = QDateTime::fromMSecsSinceEpoch(savedAt).toLocalTime().date();
    // The locale's numeric date, with the full year ("12/15/2026" rather than "12/15/26").
    // Without a real locale (the "C" locale) dates read as in the United States.
    const QLocale dated = locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    QString format = dated.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QStringLiteral("Edited ") + dated.toString(date, format);
}

} // namespace quillory
