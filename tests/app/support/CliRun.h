#pragma once
// What a run of the built quillory-cli left: its exit code and its two output streams.

#include "document/Json.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace quillory::testing {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // The JSON line on standard output; discarded (not an error) when there is none.
    Json summary() const { return Json::parse(out.toStdString(), nullptr, false); }
};

// The tool, built beside the tests.
inline QString cliPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quillory-cli");
}

} // namespace quillory::testing
