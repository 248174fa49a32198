#pragma once
// How the shell writes keys for people: the modifier names of this system, and lines of key
// caps with text between them.

#include <QString>
#include <QWidget>

#include <vector>

namespace quillory::keycaps {

// "⌘" on Apple systems, "Ctrl" elsewhere.
QString modifierName();
// "⌥" on Apple systems, "Alt" elsewhere.
QString altName();
// The key after MOD for redo: "⇧Z" on Apple systems, "Y" elsewhere.
QString redoKey();

// One piece of a line: a key cap, or text (rich text, for bold runs).
struct Piece {
    enum Kind { Key, Text } kind;
    QString text;
};
using Line = std::vector<Piece>;

inline Piece key(const QString& text)
{
    return {Piece::Key, text};
}
inline Piece text(const QString& text)
{
    return {Piece::Text, text};
}
// Caps joined by "+": chord({"Ctrl", "S"}).
Line chord(const QStringList& keys);
Line operator+(Line first, const Line& second);

// The line laid out left to right; caps are labels with the "keycap" property set.
QWidget* lineWidget(const Line& line, QWidget* parent);

} // namespace quillory::keycaps
