/*
 * Keeps commands by name and runs each in two steps. The handler looks at the request on the
 * calling thread and gives either a finished answer or a piece of work; the work then runs at once
 * for Runs::Main, or else on the bus's own pool. Either way the caller gets a future of a
 * BusResult, and an unknown name or an exception from a command becomes a failure in it. The
 * command table has no lock.
 */
#include "bus/CommandBus.h"

#include "bus/DialogProvider.h"
#include "bus/LinkedCommands.h"

#include "commands/DesktopCommands.h"
#include "commands/ExportCommands.h"
#include "commands/PhotoFileCommands.h"
#include "commands/ProjectFileCommands.h"
#include "commands/RenditionCommands.h"

#include <QtConcurrent>

#include <exception>

namespace quillory {

QString taskFailureText(const QString& what)
{
    return QStringLiteral("background task failed: %1").arg(what);
}

CommandBus::CommandBus(DialogProvider& dialogs, DesktopLauncher& desktop, QString renditionCacheFolder)
    : context_{{}, dialogs, desktop, std::move(renditionCacheFolder), defaultPhotoshopRoots()}
{
    // File, image and font work; renditions are requested up to eight at a time.
    pool_.setMaxThreadCount(std::max(8, QThread::idealThreadCount()));
    registerProjectFileCommands(*this);
    registerPhotoFileCommands(*this);
    registerRenditionCommands(*this);
    registerExportCommands(*this);
    registerDesktopCommands(*this);
    registerLinkedCommandFamilies(*this);
}

CommandBus::~CommandBus()
{
    // A command may be waiting for a dialog on the GUI thread, which is the thread waiting
    // here: cancel the dialogs first, then wait for the commands to end.
    context_.dialogs.shutDown();
    pool_.waitForDone();
}

void CommandBus::add(const QString& name, Runs runs, Handler handler)
{
    commands_.insert(name, Command{runs, std::move(handler)});
}

QStringList CommandBus::commandNames() const
{
    QStringList names = commands_.keys();
    // Sorted so that the answer does not depend on the order in which the table keeps its keys.
    names.sort();
    return names;
}

QStringList CommandBus::defaultPhotoshopRoots()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("C:\\Program Files\\Adobe"), QStringLiteral("C:\\Program Files (x86)\\Adobe")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("/Applications")};
#else
    return {};
#endif
}

QFuture<BusResult> CommandBus::invoke(const QString& name, BusPayload payload, BusHeaders headers)
{
    const auto found = commands_.constFind(name);
    if (found == commands_.constEnd())
        return QtFuture::makeReadyFuture(BusResult::failure(QStringLiteral("command %1 not found").arg(name)));

    const BusRequest request{name, std::move(payload), std::move(headers)};
    // No command ends the process by an exception, on this thread or a worker: a failure
    // answers its text.
    const auto guard = [](auto&& run, auto&& describe) -> BusResult {
        try {
            return run();
        } catch (const std::bad_alloc&) {
            // bad_alloc derives from std::exception, so it needs its own clause ahead of the
            // general one to get this text.
            return BusResult::failure(describe(QStringLiteral("out of memory")));
        } catch (const std::exception& error) {
            return BusResult::failure(describe(QString::fromLocal8Bit(error.what())));
        } catch (...) {
            return BusResult::failure(describe(QStringLiteral("unknown failure")));
        }
    };
    Prepared prepared;
    // The result says only whether the handler threw: its real answer goes into prepared, and null
    // stands for success. A handler that refuses without throwing puts a failure in prepared
    // instead.
    const BusResult refused = guard(
        [&] {
            prepared = found->handler(request);
            return BusResult::null();
        },
        [&](const QString& what) { return QStringLiteral("command %1 failed: %2").arg(name, what); });
    if (refused.isError())
        return QtFuture::makeReadyFuture(refused);
    // A handler that already has its answer ends here, and nothing is queued.
    if (auto* answer = std::get_if<BusResult>(&prepared))
        return QtFuture::makeReadyFuture(std::move(*answer));

    Work work = std::get<Work>(std::move(prepared));
    // Guard and work are captured by value because a pool thread may run this after invoke has
    // returned. Failures of the work read "background task failed: …", even for Runs::Main, while
    // those of the handler above name the command.
    const auto guarded = [guard, work = std::move(work)]() -> BusResult { return guard(work, taskFailureText); };
    // This work runs on whichever thread called invoke and blocks it until done, so the future is
    // already finished when it is returned.
    if (found->runs == Runs::Main)
        return QtFuture::makeReadyFuture(guarded());
    // Using pool_ and not the global pool lets the destructor wait for this work before the
    // members it may use are gone.
    return QtConcurrent::run(&pool_, guarded);
}

} // namespace quillory
