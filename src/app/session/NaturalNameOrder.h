#pragma once
// The order in which imported files are listed: runs of digits compare as numbers (IMG_2
// before IMG_10), letters without regard to case or accents (é as e).

#include <QString>

namespace quillory {

// Negative, zero or positive as `a` sorts before, together with or after `b`.
int naturalNameCompare(const QString& a, const QString& b);

inline bool naturalNameLess(const QString& a, const QString& b)
{
    return naturalNameCompare(a, b) < 0;
}

} // namespace quillory
