/*
 * Registers two background commands for the desktop: one lists the installed font families and the
 * other samples the colour under the pointer. Neither reads its request, so each handler just
 * returns the closure that does the work.
 */
#include "gui/DesktopGuiCommands.h"

#include "bus/CommandBus.h"
#include "gui/ScreenSampling.h"

#include <QFontDatabase>

namespace quillory {

QStringList sortedUniqueFamilies(QStringList families)
{
    // Code-point order, case-sensitive, duplicates removed.
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    // std::unique removes only neighbouring equals, so the sort must come first: "b", "A", "b"
    // becomes "A", "b". Names differing only in case both stay.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

void registerDesktopGuiCommands(CommandBus& bus)
{
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("list_system_fonts"), Runs::Background, [](const BusRequest&) -> CommandBus::Prepared {
        return []() -> BusResult {
            // Starting from an explicit array means that an empty font list still answers as an
            // array.
            Json names = Json::array();
            for (const QString& family : sortedUniqueFamilies(QFontDatabase::families()))
                names.push_back(family.toStdString());
            return BusResult::value(std::move(names));
        };
    });

    bus.add(QStringLiteral("sample_screen_color"), Runs::Background, [](const BusRequest&) -> CommandBus::Prepared {
        return []() -> BusResult {
            const ScreenSample sample = sampleScreenUnderPointer();
            // The error text alone decides the outcome; the colour is used only when that text is
            // empty.
            return sample.error.isEmpty() ? BusResult::value(sample.color.toStdString()) : BusResult::failure(sample.error);
        };
    });
}

} // namespace quillory
