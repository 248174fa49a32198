#include "ui/designer/KeyCaps.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillory::keycaps {

QString modifierName()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("⌘");
#else
    return QStringLiteral("Ctrl");
#endif
}

QString altName()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("⌥");
#else
    return QStringLiteral("Alt");
#endif
}

QString redoKey()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("⇧Z");
#else
    return QStringLiteral("Y");
#endif
}

Line chord(const QStringList& keys)
{
    Line line;
    for (const QString& k : keys) {
        if (!line.empty())
            line.push_back(text(QStringLiteral("+")));
        line.push_back(key(k));
    }
    return line;
}

Line operator+(Line first, const Line& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

QWidget* lineWidget(const Line& line, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QStringList spoken;
    bool stretched = false;
    for (const Piece& piece : line) {
        auto* label = new QLabel(piece.text, widget);
        QString plain = piece.text;
        plain.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
        label->setAccessibleName(plain);
        spoken << plain;
        if (piece.kind == Piece::Key) {
            label->setProperty("keycap", true);
            label->setAlignment(Qt::AlignCenter);
            // Beside a wrapped sentence a cap keeps its own height, level with the first line.
            layout->addWidget(label, 0, Qt::AlignTop);
            continue;
        }
        label->setTextFormat(Qt::RichText);
        label->setProperty("role", QStringLiteral("secondary"));
        // A sentence that ends the line wraps and takes the rest of it; text followed by caps,
        // and joiners such as "+", keep their size so the caps sit right after them.
        const bool last = &piece == &line.back();
        const bool sentence = plain.size() > 3 && last;
        label->setWordWrap(sentence);
        stretched = stretched || sentence;
        layout->addWidget(label, sentence ? 1 : 0, sentence ? Qt::Alignment() : Qt::AlignTop);
    }
    if (!stretched)
        layout->addStretch(1);
    widget->setAccessibleName(spoken.join(QLatin1Char(' ')));
    return widget;
}

} // namespace quillory::keycaps
