/*
 * Checks an album for print and writes the findings as one line of JSON. The spreads are listed as
 * for an export of the whole album, their pictures are prepared for measuring, and the check runs
 * over both. The exit status follows the errors; warnings alone still give 0.
 */
#include "PreflightCommand.h"

#include "CallHelp.h"
#include "HeadlessDesktop.h"
#include "ProjectFileInput.h"
#include "Profile.h"
#include "bus/CommandBus.h"
#include "bus/ScriptedDialogs.h"
#include "document/Json.h"
#include "output/Preflight.h"
#include "output/RenderImageTable.h"
#include "ui/Theme.h"

#include <cstdio>

namespace quillory::cli {

namespace {

// Returns the status of a wrong call, so the caller can print the refusal and leave in one
// statement.
int refuse(const QString& text)
{
    return wrongCall(QStringLiteral("quillory-cli preflight: ") + text, QStringLiteral("preflight"));
}

Json findingJson(const PreflightFinding& finding)
{
    Json entry = Json::object();
    entry["severity"] = severityName(finding.severity).toStdString();
    entry["check"] = checkName(finding.check).toStdString();
    entry["spread"] = finding.spreadIndex + 1;
    entry["label"] = finding.spreadLabel.toStdString();
    entry["element"] = finding.element.toStdString();
    // The photo and figure keys are left out when the finding has none, so a reader must test for
    // them.
    if (!finding.photoName.isEmpty())
        entry["photo"] = finding.photoName.toStdString();
    entry["detail"] = finding.detail.toStdString();
    // Rounded to one decimal: 212.46 becomes 2124.6, then 2125, then 212.5.
    if (finding.figure)
        entry["figure"] = std::round(*finding.figure * 10) / 10;
    return entry;
}

} // namespace

int runPreflight(const QStringList& args)
{
    QString file;
    PreflightOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--dpi")) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("--dpi needs a value"));
            // Steps onto the value so that the loop does not take it for the project file.
            const QString value = args[++i];
            if (value != QLatin1String("300") && value != QLatin1String("100"))
                return refuse(QStringLiteral("--dpi takes 300 or 100"));
            options.dpi = value.toDouble();
        } else if (word.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            return refuse(QStringLiteral("unexpected argument: %1").arg(word));
        } else {
            file = word;
        }
    }
    if (file.isEmpty())
        return refuse(QStringLiteral("no project file given"));

    QString error;
    const std::optional<Album> album = readAlbumFile(file, error);
    if (!album) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    theme::loadBundledFonts();
    ScriptedDialogs dialogs;
    HeadlessDesktop desktop;
    CommandBus bus(dialogs, desktop, Profile::current().cacheRoot() + QStringLiteral("/photo-renditions"));

    // With the scope "all", the 0 stands where a single spread's index would go.
    const std::vector<ExportEntry> entries = exportList(album->spreads, 0, QStringLiteral("all"));
    std::vector<SpreadRef> spreads;
    // The table is prepared from the same entries the check reads, so the two cover the same
    // spreads.
    for (const ExportEntry& entry : entries)
        spreads.push_back(entry.spread);
    PrepareOptions prepare;
    prepare.keptBytes = 0; // only measured
    const RenderImageTable table = prepareRenderImages(bus, spreads, {}, prepare);
    const std::vector<PreflightFinding> findings = preflight(entries, album->settings, table, options);

    const int errors = errorCount(findings);
    Json report = Json::object();
    report["dpi"] = int(options.dpi);
    report["errors"] = errors;
    // What is not an error counts as a warning: 5 findings with 2 errors report 3 warnings.
    report["warnings"] = int(findings.size()) - errors;
    Json list = Json::array();
    for (const PreflightFinding& finding : findings)
        list.push_back(findingJson(finding));
    report["findings"] = std::move(list);
    const std::string text = report.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    // The report is printed in either case, so status 1 with JSON on standard output means errors
    // were found, and without it that the album could not be read.
    return errors > 0 ? 1 : 0;
}

} // namespace quillory::cli
