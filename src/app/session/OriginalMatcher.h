#pragma once
// Finding which of a set of files is the original of a pool photo, by name: the same file name
// in any case or Unicode composition, else the same name before its extension; among several,
// the one with the photo's byte size. Each file is given to one photo at most.

#include "document/Album.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quillory {

// The last component of a name or path (after the last slash or backslash), in Unicode NFC,
// trimmed and lower-cased with English (United States) rules.
QString normaliseFileName(const QString& nameOrPath);
// A normalised file name without its extension: the part before the last dot, unless that dot
// is the first character (then the whole name).
QString fileStem(const QString& normalisedName);

// A file offered as an original: where it is, its name (else taken from the path) and its byte
// size (0 when unknown).
struct OriginalCandidate {
    QString path;
    QString name;
    double size = 0;
};

class OriginalMatcher {
public:
    explicit OriginalMatcher(const QList<OriginalCandidate>& candidates);

    // The unused candidate of the photo's name (else of its path), else of its stem; of several,
    // the first of the photo's size when both sizes are known, else the first. It is then used.
    std::optional<OriginalCandidate> take(const PoolPhoto& photo);

private:
    struct Entry {
        OriginalCandidate file;
        QString name;
        QString stem;
        bool used = false;
    };
    std::vector<Entry> entries_;
};

} // namespace quillory
