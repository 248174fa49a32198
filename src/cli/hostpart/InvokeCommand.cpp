/*
 * Runs requests on a command bus and prints one JSON answer line for each. A single call is first
 * turned into the same request object that a script line holds, so both go through runRequest: it
 * sets the dialog answer, builds payload and headers, invokes the command, waits in await and
 * shapes the answer in resultLine. One bus and one set of dialogs serve the whole script, so
 * requests run strictly one after another and share the bus's state. A failed request is reported
 * in its answer line, not in the exit status.
 */
#include "InvokeCommand.h"

#include "CallHelp.h"
#include "Profile.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"

#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTextStream>

#include <cstdio>

namespace quillory::cli {

namespace {

// Flushed after each line, so a program reading through a pipe sees an answer before the next
// request runs. Invalid UTF-8 is replaced because dump would otherwise throw.
void printLine(const Json& line)
{
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Json errorLine(const QString& text)
{
    Json line = Json::object();
    line["error"] = text.toStdString();
    return line;
}

// Waits with the event loop running, so commands that need the main thread can finish.
BusResult await(const QFuture<BusResult>& future)
{
    if (!future.isFinished()) {
        QFutureWatcher<BusResult> watcher;
        QEventLoop loop;
        // Connected before setFuture, so the signal cannot be missed. The watcher delivers it
        // through this thread's events, so a future that finishes just before exec() still ends
        // the loop.
        QObject::connect(&watcher, &QFutureWatcher<BusResult>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}

// The key tells a reader which kind of answer came: "ok" holds JSON, "ok_bytes" base64 text and
// "error" a message. The bytes of "hi" print as {"ok_bytes":"aGk="}.
Json resultLine(const BusResult& result)
{
    Json line = Json::object();
    switch (result.kind) {
    case BusResult::Kind::Json:
        line["ok"] = result.json;
        break;
    case BusResult::Kind::Bytes:
        line["ok_bytes"] = result.bytes.toBase64().toStdString();
        break;
    case BusResult::Kind::Error:
        line["error"] = result.error.toStdString();
        break;
    }
    return line;
}

// One script line: {"name", "args"} or {"name", "body" (base64), "headers"}, with an optional
// "dialog" answer: a path, "cancel", or a list of paths.
Json runRequest(CommandBus& bus, ScriptedDialogs& dialogs, const Json& request)
{
    if (!request.is_object() || !request.contains("name") || !request["name"].is_string())
        return errorLine(QStringLiteral("a request needs a \"name\" text"));
    const QString name = QString::fromStdString(request["name"].get<std::string>());

    // The dialogs outlive the request, so an answer the previous command did not use must be
    // dropped before this one runs.
    dialogs.clearAnswers();
    if (request.contains("dialog")) {
        const Json& dialog = request["dialog"];
        if (dialog.is_string()) {
            const QString answer = QString::fromStdString(dialog.get<std::string>());
            // Cancelling is an empty list of paths, so an empty "dialog" list means the same. A
            // file named exactly "cancel" can still be answered by putting it in a list.
            dialogs.answer(answer == QLatin1String("cancel") ? QStringList{} : QStringList{answer});
        } else if (dialog.is_array()) {
            QStringList paths;
            for (const auto& path : dialog)
                if (path.is_string())
                    paths << QString::fromStdString(path.get<std::string>());
            dialogs.answer(paths);
        }
    }

    BusPayload payload;
    BusHeaders headers;
    // "body" wins when a request has both, and "args" is then not looked at. With neither, the
    // payload stays default-constructed.
    if (request.contains("body")) {
        if (!request["body"].is_string())
            return errorLine(QStringLiteral("\"body\" must be base64 text"));
        // Without the abort option Qt skips characters that are not base64 and decodes the rest,
        // so a damaged body would reach the command as different bytes.
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(request["body"].get<std::string>()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return errorLine(QStringLiteral("\"body\" is not valid base64"));
        payload = BusPayload::bytes(*decoded);
    } else if (request.contains("args")) {
        if (!request["args"].is_object())
            return errorLine(QStringLiteral("\"args\" must be a JSON object"));
        payload = BusPayload::json(request["args"]);
    }
    // Headers travel with any payload: a command that reads them answers for itself.
    if (request.contains("headers") && request["headers"].is_object())
        for (auto it = request["headers"].begin(); it != request["headers"].end(); ++it)
            if (it.value().is_string())
                headers.append({QString::fromStdString(it.key()), QByteArray::fromStdString(it.value().get<std::string>())});
    return resultLine(await(bus.invoke(name, payload, headers)));
}

} // namespace

int runInvoke(const QStringList& args)
{
    const QString invoke = QStringLiteral("invoke");
    if (args.isEmpty())
        return wrongCall(QStringLiteral("quillory-cli invoke: no request given"), invoke);
    if (args[0] == QLatin1String("--script") && args.size() < 2)
        return wrongCall(QStringLiteral("quillory-cli invoke: --script needs a file"), invoke);
    if (args[0] != QLatin1String("--script") && args[0].startsWith(QLatin1String("--")))
        return wrongCall(QStringLiteral("quillory-cli invoke: unknown option %1").arg(args[0]), invoke);

    // Declared before the bus that is given them, so they are destroyed after it.
    ScriptedDialogs dialogs;
    SystemDesktopLauncher desktop;
    // The same folder that `rendition --cache` uses under this profile.
    CommandBus bus(dialogs, desktop, Profile::current().cacheRoot() + QStringLiteral("/photo-renditions"));

    if (args[0] == QLatin1String("--script")) {
        QFile script(args[1]);
        if (!script.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read script %s: %s\n", qPrintable(args[1]), qPrintable(script.errorString()));
            return 2;
        }
        while (!script.atEnd()) {
            const QByteArray line = script.readLine().trimmed();
            if (line.isEmpty())
                continue;
            // With exceptions turned off, bad JSON comes back as a discarded value. The script
            // then reports that line and goes on with the next.
            const Json request = Json::parse(line.toStdString(), nullptr, false);
            if (request.is_discarded()) {
                printLine(errorLine(QStringLiteral("the request is not JSON")));
                continue;
            }
            printLine(runRequest(bus, dialogs, request));
        }
        return 0;
    }

    // From here on a single call: a command name, optionally followed by --args and a JSON object.
    // It cannot carry a body, headers or a dialog answer; those need a script.
    Json request = Json::object();
    request["name"] = args[0].toStdString();
    if (args.size() == 2 && args[1] == QLatin1String("--args"))
        return wrongCall(QStringLiteral("--args needs a value"), invoke);
    if (args.size() >= 3 && args[1] == QLatin1String("--args")) {
        const Json parsed = Json::parse(args[2].toStdString(), nullptr, false);
        if (parsed.is_discarded())
            return wrongCall(QStringLiteral("--args is not JSON"), invoke);
        if (!parsed.is_object())
            return wrongCall(QStringLiteral("--args must be a JSON object"), invoke);
        request["args"] = parsed;
    }
    // Counts the words already understood, so args[used] is the first one left over. `invoke a b`
    // has used 1 and names b; `invoke a --args {} c` has used 3 and names c.
    const int used = args.size() >= 3 && args[1] == QLatin1String("--args") ? 3 : 1;
    if (args.size() > used)
        return wrongCall(QStringLiteral("unexpected argument: %1").arg(args[used]), invoke);
    printLine(runRequest(bus, dialogs, request));
    return 0;
}

} // namespace quillory::cli
