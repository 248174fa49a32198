#include "session/UserRegion.h"

#include <QLocale>

namespace quillory {

QString regionOfLocale(const QString& localeName)
{
    QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        name = QStringLiteral("en-US");
    // QLocale fills in the likely script and territory of a bare language.
    const QLocale locale(name);
    if (locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory)
        return QStringLiteral("US");
    const QString code = QLocale::territoryToCode(locale.territory());
    return code.isEmpty() ? QStringLiteral("US") : code;
}

QString userRegion()
{
    // The locale category for dates and times, as the C library resolves it.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return regionOfLocale(value);
    }
    return regionOfLocale(QLocale::system().name());
}

} // namespace quillory
