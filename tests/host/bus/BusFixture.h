/*
 * Gives each bus test a fresh set of collaborators and a way to run a command to its end. A test
 * scripts the dialogs or writes files first, then uses call, which invokes the bus and waits for
 * the answer. Afterwards it inspects the result, the recorded desktop calls or the files on disk.
 */
#pragma once
// A command bus over scripted dialogs, a recording desktop and a temporary folder.

#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

namespace quillory::testing {

class RecordingLauncher : public DesktopLauncher {
public:
    QStringList calls;
    // While this is empty a launch counts as successful; any other text is returned as the error
    // of each later call.
    QString failWith;
    QString showInFileManager(const QString& path) override { return record("show " + path); }
    QString startDetached(const QString& program, const QStringList& arguments) override
    {
        return record("start " + program + " " + arguments.join(' '));
    }
    QString openUrl(const QString& url) override { return record("url " + url); }

private:
    QString record(const QString& call)
    {
        // The call is noted before the outcome is returned, so a launch set to fail is recorded as
        // well.
        calls << call;
        return failWith;
    }
};

class BusFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingLauncher desktop;
    // Declared last because its initialiser uses the three members above, and so it is also
    // destroyed before them.
    CommandBus bus{dialogs, desktop, dir.filePath("cache")};

    QString path(const QString& name) const { return dir.filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        // A failed ASSERT leaves only this helper, not the calling test. Parent folders must exist
        // already, since QFile does not create them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Waits with the event loop running (some commands need the GUI thread).
    BusResult call(const QString& name, BusPayload payload = {}, BusHeaders headers = {})
    {
        QFuture<BusResult> future = bus.invoke(name, std::move(payload), std::move(headers));
        // After ten seconds the test gets an ordinary failure with a marker text instead of
        // hanging.
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
            return BusResult::failure(QStringLiteral("<timed out>"));
        return future.result();
    }

    BusResult call(const QString& name, const char* jsonArgs) { return call(name, BusPayload::json(Json::parse(jsonArgs))); }

    static std::string errorOf(const BusResult& result) { return result.isError() ? result.error.toStdString() : "<no error>"; }
};

} // namespace quillory::testing
