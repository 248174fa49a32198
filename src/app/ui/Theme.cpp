/*
 * Keeps the colours of both themes in one table and serves them in three forms: single colours, a
 * QPalette for the widget style, and the application's style sheet with its placeholders filled
 * in. Since all three read the same rows, a colour changed in the table changes everywhere.
 * Nothing is cached; each call works from the theme name it is given.
 */
#include "ui/Theme.h"

#include "output/BundledFonts.h"

#include <QFile>

namespace quillory::theme {

namespace {

// The colour texts serve two readers, parseColor() and the style sheet, so they must be valid in
// both.
struct RoleRow {
    PaletteRole role;
    // The placeholder's name in the style sheet, without its @ signs.
    const char* variable;
    const char* dark;
    const char* light;
};

// Accent-light is the accent at 15% (dark) or 10% (light) opacity.
const RoleRow kPalette[] = {
    {PaletteRole::BgPrimary, "bg-primary", "#121214", "#f0f2f5"},
    {PaletteRole::BgSecondary, "bg-secondary", "#1a1a1e", "#ffffff"},
    {PaletteRole::BgTertiary, "bg-tertiary", "#26262b", "#f7f9fa"},
    {PaletteRole::BorderColor, "border-color", "#323239", "#e4e7eb"},
    {PaletteRole::TextPrimary, "text-primary", "#f3f4f6", "#1e293b"},
    {PaletteRole::TextSecondary, "text-secondary", "#9ca3af", "#475569"},
    {PaletteRole::TextMuted, "text-muted", "#6b7280", "#94a3b8"},
    {PaletteRole::Accent, "accent", "#c9a14a", "#b8863f"},
    {PaletteRole::AccentHover, "accent-hover", "#d8b160", "#a9772f"},
    {PaletteRole::AccentLight, "accent-light", "rgba(201, 161, 74, 0.15)", "rgba(184, 134, 63, 0.10)"},
    {PaletteRole::Success, "success", "#10b981", "#10b981"},
    {PaletteRole::Danger, "danger", "#ef4444", "#ef4444"},
};

// QColor does not read the rgba() notation, so it is taken apart here. For "rgba(201, 161, 74,
// 0.15)", 24 characters long, mid(5, 18) leaves "201, 161, 74, 0.15": three integers and an
// opacity from 0 to 1. The four parts are not checked, so a table entry must have them all.
QColor parseColor(const char* text)
{
    const QString value = QString::fromLatin1(text);
    if (value.startsWith(QLatin1String("rgba("))) {
        const QStringList parts = value.mid(5, value.size() - 6).split(QLatin1Char(','));
        QColor c(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt());
        c.setAlphaF(parts[3].trimmed().toFloat());
        return c;
    }
    return QColor(value);
}

} // namespace

QColor color(ThemeName name, PaletteRole role)
{
    for (const auto& row : kPalette)
        if (row.role == role)
            return parseColor(name == ThemeName::Dark ? row.dark : row.light);
    // A role without a table row gives an invalid QColor.
    return {};
}

QPalette palette(ThemeName name)
{
    const auto c = [name](PaletteRole role) { return color(name, role); };
    const bool dark = name == ThemeName::Dark;
    QPalette p;
    p.setColor(QPalette::Window, c(PaletteRole::BgPrimary));
    p.setColor(QPalette::WindowText, c(PaletteRole::TextPrimary));
    p.setColor(QPalette::Base, c(PaletteRole::BgSecondary));
    p.setColor(QPalette::AlternateBase, c(PaletteRole::BgTertiary));
    p.setColor(QPalette::Text, c(PaletteRole::TextPrimary));
    p.setColor(QPalette::Button, c(PaletteRole::BgTertiary));
    p.setColor(QPalette::ButtonText, c(PaletteRole::TextPrimary));
    p.setColor(QPalette::BrightText, c(PaletteRole::Danger));
    p.setColor(QPalette::PlaceholderText, c(PaletteRole::TextMuted));
    p.setColor(QPalette::ToolTipBase, c(PaletteRole::BgTertiary));
    p.setColor(QPalette::ToolTipText, c(PaletteRole::TextPrimary));
    p.setColor(QPalette::Highlight, c(PaletteRole::Accent));
    // Text on the accent is near-black in the dark theme and white in the light one.
    p.setColor(QPalette::HighlightedText, dark ? c(PaletteRole::BgPrimary) : QColor(Qt::white));
    p.setColor(QPalette::Link, c(PaletteRole::Accent));
    p.setColor(QPalette::LinkVisited, c(PaletteRole::AccentHover));
    // Bevels of the platform style.
    const QColor border = c(PaletteRole::BorderColor);
    // Bevel shades are derived from the border colour. The factors are percentages: lighter(130)
    // is 30% brighter, and darker(120) divides the brightness by 1.2.
    p.setColor(QPalette::Light, dark ? border.lighter(130) : QColor(Qt::white));
    p.setColor(QPalette::Midlight, dark ? border.lighter(115) : c(PaletteRole::BgTertiary));
    p.setColor(QPalette::Mid, border);
    p.setColor(QPalette::Dark, border.darker(dark ? 130 : 120));
    p.setColor(QPalette::Shadow, dark ? QColor(Qt::black) : border.darker(160));
    // The calls above set a colour for every group, the disabled one included, so this override
    // has to come after them.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c(PaletteRole::TextMuted));
    return p;
}

// Without the resource the sheet is empty, which leaves widgets unstyled.
QString styleSheet(ThemeName name)
{
    QFile file(QStringLiteral(":/style.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString sheet = QString::fromUtf8(file.readAll());
    // In the dark theme "@accent@" becomes "#c9a14a". The closing @ keeps that row from also
    // matching the start of "@accent-hover@".
    for (const auto& row : kPalette)
        sheet.replace(QLatin1Char('@') + QLatin1String(row.variable) + QLatin1Char('@'),
                      QLatin1String(name == ThemeName::Dark ? row.dark : row.light));
    // The radius is the same in both themes, so it has no row in the table.
    sheet.replace(QStringLiteral("@radius@"), QString::number(kRadiusPx) + QStringLiteral("px"));
    return sheet;
}

int loadBundledFonts()
{
    return bundledfonts::load();
}

// Returns the name alone, without checking that loadBundledFonts() has run or succeeded.
QString interfaceFamily()
{
    return QStringLiteral("Outfit");
}

} // namespace quillory::theme
