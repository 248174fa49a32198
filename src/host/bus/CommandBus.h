#pragma once
// The one channel from the interface to the host. A request names a command of the
// catalogue; its arguments are decoded before it runs; main-thread commands answer at once,
// background commands run on the blocking pool and answer through the future.

#include "bus/BusMessage.h"
#include "bus/HostStates.h"

#include <QFuture>
#include <QHash>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <variant>

namespace quillory {

class DesktopLauncher;
class DialogProvider;

// What the commands reach besides their states.
struct HostContext {
    HostStates states;
    DialogProvider& dialogs;
    DesktopLauncher& desktop;
    QString renditionCacheFolder;
    QStringList photoshopRoots; // searched in order for "Adobe Photoshop*" folders
};

class CommandBus {
public:
    // Work of a command after its arguments were read; runs on the GUI thread or the pool.
    using Work = std::function<BusResult()>;
    // Either an immediate answer (an argument error, or the whole answer) or the work to run.
    using Prepared = std::variant<BusResult, Work>;
    using Handler = std::function<Prepared(const BusRequest&)>;
    enum class Runs { Main, Background };

    CommandBus(DialogProvider& dialogs, DesktopLauncher& desktop, QString renditionCacheFolder);
    ~CommandBus();

    QFuture<BusResult> invoke(const QString& name, BusPayload payload = {}, BusHeaders headers = {});

    void add(const QString& name, Runs runs, Handler handler);
    QStringList commandNames() const;
    HostContext& context() { return context_; }
    QThreadPool& blockingPool() { return pool_; }

    // Roots searched for Adobe Photoshop on this platform.
    static QStringList defaultPhotoshopRoots();

private:
    struct Command {
        Runs runs;
        Handler handler;
    };
    HostContext context_;
    QHash<QString, Command> commands_;
    QThreadPool pool_;
};

// The answer of a background task that ended by an exception.
QString taskFailureText(const QString& what);

} // namespace quillory
