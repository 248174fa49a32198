#pragma once
// Logging category of the session's background failures (autosave, listings, clean-up),
// which are written with short fixed texts and otherwise ignored.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSession)
