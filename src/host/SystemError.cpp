#include "SystemError.h"

#include <cerrno>
#include <cstring>

namespace quillory {

QString osErrorText(int code)
{
    char buffer[256];
    // The GNU strerror_r may answer a static text instead of filling the buffer.
#if defined(_GNU_SOURCE) && !defined(__APPLE__)
    const char* message = strerror_r(code, buffer, sizeof buffer);
#else
    const char* message = strerror_r(code, buffer, sizeof buffer) == 0 ? buffer : "Unknown error";
#endif
    return QString::fromLocal8Bit(message) + QStringLiteral(" (os error %1)").arg(code);
}

QString lastOsErrorText()
{
    return osErrorText(errno);
}

} // namespace quillory
