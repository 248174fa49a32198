#pragma once
// Logging category of the photo pipeline's background failures (import routes, display
// copies, pickers), which are written with short fixed texts and otherwise ignored.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPhotos)
