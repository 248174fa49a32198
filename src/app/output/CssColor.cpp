/*
 * Turns a CSS colour text into a QColor by its first characters: "rgb" goes to a pattern match,
 * "#" to hex digits, and the rest to the keyword and named colours. A text that fails its own
 * branch gives none and is not tried as another form. Both other entry points end in the QString
 * version, and cssColorOr replaces none with the caller's fallback.
 */
#include "output/CssColor.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// One channel of rgb()/rgba(): a number 0–255 or a percentage.
std::optional<double> channel(const QString& text)
{
    bool ok = false;
    if (text.endsWith(QLatin1Char('%'))) {
        const double percent = text.chopped(1).toDouble(&ok);
        // Percentages are brought to the 0–255 scale unrounded: "50%" gives 127.5, which
        // functional() rounds to 128. Values out of range are clamped, so "120%" is 255.
        return ok ? std::optional<double>(std::clamp(percent, 0.0, 100.0) * 255 / 100) : std::nullopt;
    }
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(std::clamp(value, 0.0, 255.0)) : std::nullopt;
}

// Alpha as 0–1, from a number or a percentage: "0.4" and "40%" give the same value, and "3" is
// clamped to 1.
std::optional<double> alphaOf(const QString& text)
{
    bool ok = false;
    if (text.endsWith(QLatin1Char('%'))) {
        const double percent = text.chopped(1).toDouble(&ok);
        return ok ? std::optional<double>(std::clamp(percent / 100, 0.0, 1.0)) : std::nullopt;
    }
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(std::clamp(value, 0.0, 1.0)) : std::nullopt;
}

std::optional<QColor> functional(const QString& text)
{
    // Commas or spaces may separate the channels and a comma or slash the alpha, so "rgb(12 34 56
    // / 50%)" also matches. Alpha is optional for both names and is 1 when left out.
    static const QRegularExpression form(
        QStringLiteral(
            R"(^rgba?\(\s*([^\s,/()]+)\s*[,\s]\s*([^\s,/()]+)\s*[,\s]\s*([^\s,/()]+)\s*(?:[,/]\s*([^\s,/()]+)\s*)?\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto r = channel(match.captured(1));
    const auto g = channel(match.captured(2));
    const auto b = channel(match.captured(3));
    const auto a = match.captured(4).isEmpty() ? std::optional<double>(1.0) : alphaOf(match.captured(4));
    if (!r || !g || !b || !a)
        return std::nullopt;
    QColor colour;
    colour.setRgbF(float(std::round(*r) / 255), float(std::round(*g) / 255), float(std::round(*b) / 255), float(*a));
    return colour;
}

} // namespace

std::optional<QColor> cssColor(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive))
        return functional(text);
    if (text.startsWith(QLatin1Char('#'))) {
        const QString digits = text.mid(1);
        static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]+$"));
        if (!hex.match(digits).hasMatch())
            return std::nullopt;
        // A single digit stands for itself doubled: "a" is 10 × 17 = 170, the same as "aa".
        const auto nibble = [&](int i) { return digits.mid(i, 1).toInt(nullptr, 16) * 17; };
        const auto pair = [&](int i) { return digits.mid(i, 2).toInt(nullptr, 16); };
        // Read by hand because CSS puts alpha last, while QColor's own eight-digit form puts it
        // first.
        switch (digits.size()) {
        case 3:
            return QColor(nibble(0), nibble(1), nibble(2));
        case 4:
            return QColor(nibble(0), nibble(1), nibble(2), nibble(3));
        case 6:
            return QColor(pair(0), pair(2), pair(4));
        case 8:
            return QColor(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
        }
    }
    if (text.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    const QString name = text.toLower();
    if (!QColor::isValidColor(name))
        return std::nullopt;
    return QColor(name);
}

std::optional<QColor> cssColor(const std::string& text)
{
    return cssColor(QString::fromStdString(text));
}

QColor cssColorOr(const std::string& text, const QColor& fallback)
{
    return cssColor(text).value_or(fallback);
}

} // namespace quillory
