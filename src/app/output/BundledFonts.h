#pragma once
// The typefaces shipped inside the application: the interface typeface and the ten title
// typefaces, every weight as a static face. Qt names a static face after its own name table,
// so weights other than regular and bold come out as families of their own ("Fraunces
// SemiBold"); this table maps a family and a weight back to the face that carries them.

#include <QList>
#include <QString>

#include <optional>

namespace quillory {

struct BundledFace {
    QString family;   // the family as style sheets name it: "Fraunces"
    int weight = 400; // 100 … 900
    bool italic = false;
    QString qtFamily; // the family Qt registered the face under: "Fraunces SemiBold"
};

namespace bundledfonts {

// Registers every bundled face with Qt, once per run (needs the GUI application); answers how
// many faces are registered.
int load();
// The registered faces, in resource order; loads them first when needed.
const QList<BundledFace>& faces();
// The face that stands in for `family` (any case) at `weight`: the style-sheet weight rule
// among the faces of the wanted slant, else among the others. None for a family not bundled.
std::optional<BundledFace> match(const QString& family, int weight, bool italic);

} // namespace bundledfonts
} // namespace quillory
