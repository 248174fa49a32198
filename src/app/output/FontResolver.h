#pragma once
// Turns a style-sheet family list into the Qt font that draws it: the first family that is
// available wins (an uploaded face, a bundled typeface at the face nearest the weight, or an
// installed family), and a generic family at the end ("serif", "sans-serif", "cursive")
// stands for the platform's font of that kind.

#include "cover/TitleMetrics.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace quillory {

struct ResolvedFont {
    QFont font;            // family, weight and slant set; no size
    QString matchedFamily; // the entry of the list that was used; empty when none was
    bool generic = false;  // the entry was a generic family
};

ResolvedFont resolveFont(const QStringList& families, int weight, bool italic);
ResolvedFont resolveFont(const std::vector<std::string>& families, int weight, bool italic);

// The title block's font: its family list, weight and slant.
ResolvedFont resolveTitleFont(const TitleMetrics& metrics);

} // namespace quillory
