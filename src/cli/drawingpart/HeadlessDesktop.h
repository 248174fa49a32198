#pragma once
// The desktop of a tool without one: no file manager, no programs, no browser to start.

#include "bus/DesktopLauncher.h"

namespace quillory::cli {

class HeadlessDesktop : public DesktopLauncher {
public:
    QString showInFileManager(const QString&) override { return QStringLiteral("not available here"); }
    QString startDetached(const QString&, const QStringList&) override { return QStringLiteral("not available here"); }
    QString openUrl(const QString&) override { return QStringLiteral("not available here"); }
};

} // namespace quillory::cli
