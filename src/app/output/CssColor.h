#pragma once
// Colours as the album stores them: CSS colour texts ("#1a1a1e", "#fff", "rgba(0,0,0,0.4)",
// "rgb(12, 34, 56)", named colours).

#include <QColor>
#include <QString>

#include <optional>
#include <string>

namespace quillory {

// None when the text is not a colour.
std::optional<QColor> cssColor(const QString& text);
std::optional<QColor> cssColor(const std::string& text);

// The colour of `text`, or `fallback` when it is not one.
QColor cssColorOr(const std::string& text, const QColor& fallback);

} // namespace quillory
