#pragma once
// The status text of a recent project's save time: "Just now", "Edited 5 min ago", … or the
// date itself once it is a month old.

#include <QLocale>
#include <QString>

namespace quillory {

// `savedAt` and `now` in milliseconds since 1970; 0 means never saved. Each step rounds halves
// upwards, so 30 seconds already read one minute and 90 minutes two hours.
QString relativeSaveTime(qint64 savedAt, qint64 now, const QLocale& locale = QLocale());

} // namespace quillory
