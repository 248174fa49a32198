/*
 * Runs an export from the words of a call to one line of JSON on standard output. The words are
 * parsed and the album read before the output place is prepared, so a wrong call or an unreadable
 * album leaves no new folder behind. The run itself goes through the command bus with scripted
 * dialogs in place of a user. For images, the folder is listed before and after the run, and the
 * difference tells which names the kept duplicates received. Progress, notices and failures go to
 * standard error, which keeps standard output readable by a program.
 */
#include "ExportCommand.h"

#include "CallHelp.h"
#include "HeadlessDesktop.h"
#include "ProgressLines.h"
#include "ProjectFileInput.h"
#include "Profile.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "files/PathNames.h"
#include "output/ExportRun.h"
#include "session/Preferences.h"
#include "ui/Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstdio>

namespace quillory::cli {

namespace {

struct Arguments {
    QString album;
    ExportOptions options;
    std::optional<int> current; // counted from 1
    // A folder for images, a file for pdf; empty means the current directory or the album's own
    // PDF name there.
    QString out;
    bool keepBoth = false;
};

// The parser drops the result returned here and reports through its own status instead.
int refuse(const QString& text)
{
    return wrongCall(QStringLiteral("quillory-cli export: ") + text, QStringLiteral("export"));
}

// Reads the words; none (with the refusal printed) when they are not a valid command.
std::optional<Arguments> parse(const QStringList& args, int& status)
{
    Arguments parsed;
    bool formatGiven = false;
    // Set first so that each early return below carries the wrong-call status; it becomes 0 just
    // before the parsed words are returned.
    status = 2;
    // Moves the caller's index onto the value, so the loop does not read that word again as an
    // option or the album. The next word is taken whatever it looks like, even one that starts
    // with two dashes.
    const auto valueOf = [&](qsizetype& i) -> std::optional<QString> {
        if (i + 1 >= args.size()) {
            refuse(QStringLiteral("%1 needs a value").arg(args[i]));
            return std::nullopt;
        }
        return args[++i];
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--format")) {
            const auto value = valueOf(i);
            if (!value)
                return std::nullopt;
            if (*value != QLatin1String("jpeg") && *value != QLatin1String("png") && *value != QLatin1String("pdf")) {
                refuse(QStringLiteral("--format takes jpeg, png or pdf"));
                return std::nullopt;
            }
            parsed.options.format = *value;
            formatGiven = true;
        } else if (word == QLatin1String("--dpi")) {
            const auto value = valueOf(i);
            if (!value)
                return std::nullopt;
            // Compared as text, so 0300 or 300.0 is refused although the number would be the same.
            if (*value != QLatin1String("300") && *value != QLatin1String("100")) {
                refuse(QStringLiteral("--dpi takes 300 or 100"));
                return std::nullopt;
            }
            parsed.options.dpi = value->toInt();
        } else if (word == QLatin1String("--quality")) {
            const auto value = valueOf(i);
            if (!value)
                return std::nullopt;
            if (*value != QLatin1String("1") && *value != QLatin1String("0.95")) {
                refuse(QStringLiteral("--quality takes 1 or 0.95"));
                return std::nullopt;
            }
            parsed.options.quality = value->toDouble();
        } else if (word == QLatin1String("--current")) {
            const auto value = valueOf(i);
            if (!value)
                return std::nullopt;
            bool ok = false;
            const int n = value->toInt(&ok);
            // The upper bound has to wait until the album is read and its spreads can be counted.
            if (!ok || n < 1) {
                refuse(QStringLiteral("--current takes a spread number from 1"));
                return std::nullopt;
            }
            parsed.current = n;
        } else if (word == QLatin1String("--out")) {
            const auto value = valueOf(i);
            if (!value)
                return std::nullopt;
            parsed.out = *value;
        } else if (word == QLatin1String("--numbers")) {
            parsed.options.numbers = true;
        } else if (word == QLatin1String("--keep-both")) {
            parsed.keepBoth = true;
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
    if (!formatGiven) {
        refuse(QStringLiteral("--format is required"));
        return std::nullopt;
    }
    status = 0;
    return parsed;
}

// The paths the run wrote in `folder`: a name written over, or new, as it is; a kept
// duplicate under the numbered name that appeared for it.
Json writtenImages(const QString& folder, const QStringList& names, const QSet<QString>& before, bool overwrite)
{
    // The listing is made after the run and takes in hidden and system files, with the same
    // filters as the earlier one; differing filters would make old files look new.
    const QDir dir(folder);
    QSet<QString> after;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        after.insert(entry);
    QSet<QString> claimed;
    Json files = Json::array();
    for (const QString& name : names) {
        QString written;
        if (overwrite || !before.contains(name)) {
            written = name;
        } else {
            // With numbers 2 and 3 present after the run and 2 there before it, the loop passes
            // over 2 and picks 3. It stops at the first number that does not exist, and the name
            // is then left out of the list.
            for (int n = 2; n < 100000 && written.isEmpty(); ++n) {
                const QString candidate = numberedName(name, n);
                if (after.contains(candidate) && !before.contains(candidate) && !claimed.contains(candidate))
                    written = candidate;
                else if (!after.contains(candidate))
                    break;
            }
        }
        if (written.isEmpty())
            continue;
        // Remembering the name keeps a second duplicate of the same name from being reported under
        // the same numbered file.
        claimed.insert(written);
        files.push_back(dir.filePath(written).toStdString());
    }
    return files;
}

double oneDecimal(double value)
{
    // For example, 287.34 becomes 2873.4, rounds to 2873 and gives 287.3.
    return std::round(value * 10) / 10;
}

// One listed photo: `spread` (its position, as in the file names), `label` (the spread as the
// strip names it), `frame` or the cover's `part`, and `photo`.
Json photoOnSpreadJson(const PhotoOnSpread& photo)
{
    Json entry = Json::object();
    // The index counts from 0 and the printed position from 1. A reader tells a cover photo from
    // one in a frame by which of the two keys, part or frame, is present.
    entry["spread"] = photo.spreadIndex + 1;
    entry["label"] = photo.spreadLabel.toStdString();
    if (photo.coverPart.isEmpty())
        entry["frame"] = photo.frame;
    else
        entry["part"] = photo.coverPart.toStdString();
    entry["photo"] = photo.photoName.toStdString();
    return entry;
}

Json lowResolutionJson(const std::vector<LowResolutionPhoto>& photos)
{
    Json list = Json::array();
    for (const LowResolutionPhoto& photo : photos) {
        Json entry = photoOnSpreadJson(photo);
        entry["dpi"] = oneDecimal(photo.effectiveDpi);
        list.push_back(std::move(entry));
    }
    return list;
}

Json damagedJson(const std::vector<PhotoOnSpread>& photos)
{
    Json list = Json::array();
    for (const PhotoOnSpread& photo : photos)
        list.push_back(photoOnSpreadJson(photo));
    return list;
}

} // namespace

int runExport(const QStringList& args)
{
    int status = 0;
    const std::optional<Arguments> parsed = parse(args, status);
    if (!parsed)
        return status;

    QString error;
    const std::optional<Album> album = readAlbumFile(parsed->album, error);
    if (!album) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The cast cannot wrap because the parser refuses numbers below 1. With 3 spreads, 3 passes
    // and 4 ends here with status 1.
    if (parsed->current && std::size_t(*parsed->current) > album->spreads.size()) {
        std::fprintf(stderr, "the album has %zu spreads; there is no spread %d\n", album->spreads.size(), *parsed->current);
        return 1;
    }
    theme::loadBundledFonts();

    const bool pdf = parsed->options.format == QLatin1String("pdf");
    // Made absolute below, so the paths in the summary do not depend on the directory the tool was
    // started in. The folder is created for images; for pdf this path names the file itself, and
    // no folder is made for it here.
    QString out = parsed->out;
    if (out.isEmpty())
        out = pdf ? QDir::current().filePath(pdfFileName(album->settings)) : QDir::currentPath();
    out = QFileInfo(out).absoluteFilePath();
    if (!pdf && !QFileInfo(out).isDir() && !QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(out));
        return 1;
    }
    // Must be filled before the run, since afterwards a file just written could not be told from
    // one that was already there. It stays empty for pdf, where nothing reads it.
    QSet<QString> before;
    if (!pdf)
        for (const QString& entry : QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System))
            before.insert(entry);

    ScriptedDialogs dialogs;
    // The request below carries no output path; it is handed over here as the scripted answer of
    // the dialogs.
    dialogs.answer({out});
    HeadlessDesktop desktop;
    CommandBus bus(dialogs, desktop, Profile::current().cacheRoot() + QStringLiteral("/photo-renditions"));

    ExportRequest request;
    request.album = *album;
    request.options = parsed->options;
    // An album printed in the lab's colour profile uses the one the profile's settings name.
    request.labProfilePath = Preferences(Profile::current().settingsFile()).value(prefkeys::kLabProfile).value_or(QString());
    if (parsed->current) {
        // The option counts spreads from 1 and the request from 0, so --current 3 becomes index 2.
        // Without the option the scope keeps its default.
        request.options.scope = QStringLiteral("current");
        request.currentIndex = *parsed->current - 1;
    }
    ExportHooks hooks;
    hooks.progress = progressLines();
    // One flag decides both the answer to a name conflict and how the written files are worked out
    // later; if the two disagreed, the summary could name the wrong files.
    const bool overwrite = !parsed->keepBoth;
    hooks.resolveConflicts = [overwrite](int count) {
        std::fprintf(stderr, "%d file%s already in the folder: %s\n", count, count == 1 ? "" : "s",
                     overwrite ? "replacing" : "keeping both");
        return overwrite ? ConflictAnswer::Replace : ConflictAnswer::Keep;
    };

    const ExportOutcome outcome = quillory::runExport(bus, request, hooks);
    // A failure brings its own text. Other outcomes that exported nothing get a fixed line, and
    // both end with status 1.
    if (outcome.kind == ExportOutcome::Kind::Failed) {
        std::fprintf(stderr, "%s\n", qPrintable(outcome.notice));
        return 1;
    }
    if (outcome.kind != ExportOutcome::Kind::Exported) {
        std::fprintf(stderr, "nothing was exported\n");
        return 1;
    }
    std::fprintf(stderr, "%s\n", qPrintable(outcome.notice));

    Json summary = Json::object();
    if (pdf) {
        summary["files"] = Json::array({out.toStdString()});
    } else {
        summary["files"] = writtenImages(out, outcome.files, before, overwrite);
    }
    summary["pages"] = outcome.pages;
    summary["format"] = parsed->options.format.toStdString();
    summary["dpi"] = parsed->options.dpi;
    summary["lowResolution"] = lowResolutionJson(outcome.lowResolution);
    summary["damaged"] = damagedJson(outcome.damaged);
    // Written on one line. Bytes that are not valid UTF-8 are replaced, where the default handler
    // would throw.
    const std::string text = summary.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    return 0;
}

} // namespace quillory::cli
