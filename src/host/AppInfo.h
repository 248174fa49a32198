#pragma once
// Fixed facts about the program, set when it is built.

#include <QString>

namespace quillory::appinfo {

inline QString productName()
{
    return QStringLiteral("Quillory");
}
inline QString version()
{
    return QStringLiteral(QUILLORY_VERSION);
}
// Reverse-domain identifier; names the per-user cache folder.
inline QString applicationId()
{
    return QStringLiteral(QUILLORY_APP_ID);
}

} // namespace quillory::appinfo
