/*
 * Uploads an album as an online proof and prints its link, title and spread count as one line of
 * JSON. The service addresses are settled first, then the album is read, then the account's online
 * albums are loaded, so a missing address or a refused connection ends the call before any spread
 * is drawn. The drawing is an ordinary export run whose upload hook receives the finished
 * canvases. The token and album list from the connection are passed on to that hook. Messages and
 * progress go to standard error.
 */
#include "ProofCommand.h"

#include "CallHelp.h"
#include "HeadlessDesktop.h"
#include "ProgressLines.h"
#include "ProjectFileInput.h"
#include "Profile.h"
#include "bus/CommandBus.h"
#include "bus/ScriptedDialogs.h"
#include "output/AccountTokenStore.h"
#include "output/ExportRun.h"
#include "output/ProofError.h"
#include "output/ProofExport.h"
#include "output/ProofHttp.h"
#include "session/Preferences.h"
#include "ui/Theme.h"

#include <cstdio>

namespace quillory::cli {

namespace {

struct Arguments {
    QString album;
    ProofChoice choice;
    bool numbers = false;
    // Empty when not given, which leaves the profile's address in place.
    QString site, api, account;
};

int refuse(const QString& text)
{
    return wrongCall(QStringLiteral("quillory-cli proof: ") + text, QStringLiteral("proof"));
}

std::optional<Arguments> parse(const QStringList& args, int& status)
{
    Arguments parsed;
    bool modeGiven = false;
    status = 2;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        // Options with a value are recognised in one place, so the check below covers them and the
        // branches can step to the next word without testing the range again.
        const bool takesValue = word == QLatin1String("--new") || word == QLatin1String("--replace")
                                || word == QLatin1String("--site") || word == QLatin1String("--api")
                                || word == QLatin1String("--account");
        if (takesValue && i + 1 >= args.size()) {
            refuse(QStringLiteral("%1 needs a value").arg(word));
            return std::nullopt;
        }
        if (word == QLatin1String("--new") || word == QLatin1String("--replace")) {
            // One flag serves both options, so giving the same one twice is refused as well as
            // mixing them.
            if (modeGiven) {
                refuse(QStringLiteral("give one of --new and --replace"));
                return std::nullopt;
            }
            modeGiven = true;
            const QString& value = args[++i];
            if (word == QLatin1String("--new")) {
                parsed.choice.mode = QStringLiteral("new");
                parsed.choice.name = value;
            } else {
                // The mode stored for --replace is "existing", and the word after it is kept as
                // the UUID without a check of its form here.
                parsed.choice.mode = QStringLiteral("existing");
                parsed.choice.selectedUuid = value;
            }
        } else if (word == QLatin1String("--site")) {
            parsed.site = args[++i];
        } else if (word == QLatin1String("--api")) {
            parsed.api = args[++i];
        } else if (word == QLatin1String("--account")) {
            parsed.account = args[++i];
        } else if (word == QLatin1String("--numbers")) {
            parsed.numbers = true;
        } else if (word.startsWith(QLatin1String("--")) || !parsed.album.isEmpty()) {
            refuse(QStringLiteral("unexpected argument: %1").arg(word));
            return std::nullopt;
        } else {
            parsed.album = word;
        }
    }
    if (parsed.album.isEmpty()) {
        refuse(QStringLiteral("no project file given"));
        return std::nullopt;
    }
    if (!modeGiven) {
        refuse(QStringLiteral("give one of --new NAME and --replace UUID"));
        return std::nullopt;
    }
    // Reached when the words are complete; the returns above leave with 2.
    status = 0;
    return parsed;
}

// Returns the exit status, so a caller can report a failure and leave in one statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

} // namespace

int runProof(const QStringList& args)
{
    int status = 0;
    const std::optional<Arguments> parsed = parse(args, status);
    if (!parsed)
        return status;

    // The profile's addresses, each replaced by the one given on the command line.
    Preferences preferences(Profile::current().settingsFile());
    ProofServiceSettings service = loadProofServiceSettings(preferences);
    // The pairs hold pointers, so the assignment changes the service settings themselves. A value
    // that is blank after trimming counts as not given: with just --site set, the site is replaced
    // while the other two addresses stay the profile's.
    for (auto [given, kept] : {std::pair{&parsed->site, &service.site}, std::pair{&parsed->api, &service.api},
                               std::pair{&parsed->account, &service.account}})
        if (!given->trimmed().isEmpty())
            *kept = given->trimmed();
    // Tested after the merge, so an address missing from the profile is no problem when the
    // command line supplies it.
    if (const QString problem = service.problem(); !problem.isEmpty())
        return fail(problem
                    + QStringLiteral(" Give --site, --api and --account, or set them under \u201cProof service\u2026\u201d."));

    QString error;
    const std::optional<Album> album = readAlbumFile(parsed->album, error);
    if (!album)
        return fail(error);
    // Caught before connecting, as there would be nothing to upload.
    if (album->spreads.empty())
        return fail(QStringLiteral("the album has no spreads"));

    std::fprintf(stderr, "Connecting to the proof service\n");
    // Declared outside the try block because the token and the album list are needed again for the
    // upload.
    OnlineAlbums online;
    try {
        ProofHttp http;
        online = ProofClient(service, http).loadOnlineAlbums(environmentAccountToken());
    } catch (const ProofError& failure) {
        return fail(failure.message());
    }
    theme::loadBundledFonts();

    ScriptedDialogs dialogs;
    HeadlessDesktop desktop;
    CommandBus bus(dialogs, desktop, Profile::current().cacheRoot() + QStringLiteral("/photo-renditions"));
    ExportRequest request;
    request.album = *album;
    // The destination sends the result to the upload hook. Format, resolution and quality are
    // fixed for a proof; page numbers are the one output option taken from the command line.
    request.options.destination = QStringLiteral("proof");
    request.options.scope = QStringLiteral("all");
    request.options.format = QStringLiteral("jpeg");
    request.options.dpi = 100;
    request.options.quality = 0.9;
    request.options.numbers = parsed->numbers;

    ExportHooks hooks;
    hooks.progress = progressLines();
    const ProofRequest proof{service, online.apiToken, parsed->choice, online.albums,
                             QString::fromStdString(album->settings.name)};
    // The hook captures by reference and looks up the progress function when it runs, so the proof
    // request and the hooks must both stay alive until the export run returns. Sharing that
    // function lets upload steps appear in the same form as the drawing steps, with repeated ones
    // dropped.
    hooks.uploadProof = [&](SpreadCanvases& spreads) {
        return uploadProofOutcome(
            proof, spreads, [&](const ExportProgress& p) { hooks.progress(p); }, nullptr);
    };
    const ExportOutcome outcome = quillory::runExport(bus, request, hooks);
    // Failure and other endings without an upload both give status 1; the fixed text stands in
    // when the outcome has no notice.
    if (outcome.kind != ExportOutcome::Kind::Exported)
        return fail(outcome.notice.isEmpty() ? QStringLiteral("nothing was uploaded") : outcome.notice);
    std::fprintf(stderr, "%s\n", qPrintable(outcome.notice));

    Json summary = Json::object();
    summary["link"] = outcome.link.toStdString();
    summary["title"] = outcome.title.toStdString();
    summary["spreads"] = outcome.pages;
    // Invalid UTF-8, for instance in the title, is replaced and does not make the dump throw.
    std::printf("%s\n", summary.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    return 0;
}

} // namespace quillory::cli
