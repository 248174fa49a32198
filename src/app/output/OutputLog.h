#pragma once
// Logging category of output runs ("Export failed" with the error).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOutput)
