/*
 * Makes thumbnail and display copies of photos and prints one JSON line per file, in the order
 * given. parseArguments fills Options, outputBaseNames settles the names of written copies up
 * front, makeOne does the work for one file, and reportLine turns its outcome into text. makeOne
 * may run on several pool threads at once, so it only reads the shared options and returns its own
 * Outcome; printing and the failure flag stay on the calling thread. A file that fails does not
 * stop the others.
 */
#include "RenditionCommand.h"

#include "CallHelp.h"
#include "Profile.h"
#include "files/MappedFile.h"
#include "files/NativeFile.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <cstdio>
#include <optional>

namespace quillory::cli {

namespace {

// The help page (CommandPages.cpp) states these defaults.
static_assert(imaging::DefaultThumbMax == 400 && imaging::DefaultDisplayMax == 1600);

int refuse(const QString& problem)
{
    return wrongCall(QStringLiteral("rendition: ") + problem, QStringLiteral("rendition"));
}

// Accepts 0 to 4294967295; 4294967296 would not fit and gives none. A leading minus is refused
// explicitly, so a negative number can never arrive as a large count.
std::optional<quint32> parseCount(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > 0xffffffffULL || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return quint32(value);
}

QByteArray jsonString(const QString& text)
{
    QByteArray out("\"");
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out + '"';
}

struct Options {
    quint32 thumbMax = imaging::DefaultThumbMax;
    quint32 displayMax = imaging::DefaultDisplayMax;
    bool cache = false;
    // 0 means --jobs was not given, which leaves the pool at its own thread count. The option
    // itself refuses 0.
    int jobs = 0;
    QString outDir;
    QStringList files;
};

// Answers false (after printing why, one line) for arguments that cannot be used.
bool parseArguments(const QStringList& args, Options& options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Takes the next word and moves i past it, so the value is not read again as an option or
        // file. The word is taken as it is, even when it starts with "--".
        const auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                refuse(QStringLiteral("%1 needs a value").arg(arg));
                return false;
            }
            into = args[++i];
            return true;
        };
        QString text;
        if (arg == QLatin1String("--thumb") || arg == QLatin1String("--display") || arg == QLatin1String("--jobs")) {
            if (!value(text))
                return false;
            const auto count = parseCount(text);
            // Tested before the general check, so `--jobs abc` gets the message with the range.
            // The limit also keeps the later conversion to int in range.
            if (arg == QLatin1String("--jobs") && (!count || *count == 0 || *count > 256)) {
                refuse(QStringLiteral("--jobs takes a whole number from 1 to 256, not %1").arg(text));
                return false;
            }
            if (!count) {
                refuse(QStringLiteral("%1 takes a whole number, not %2").arg(arg, text));
                return false;
            }
            if (arg == QLatin1String("--thumb"))
                options.thumbMax = *count;
            else if (arg == QLatin1String("--display"))
                options.displayMax = *count;
            else
                options.jobs = int(*count);
        } else if (arg == QLatin1String("--cache")) {
            options.cache = true;
        } else if (arg == QLatin1String("--out")) {
            if (!value(options.outDir))
                return false;
        } else if (arg == QLatin1String("--")) {
            // Everything after "--" is a file, which lets a name that itself starts with "--" be
            // given.
            options.files += args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            refuse(QStringLiteral("unknown option %1").arg(arg));
            return false;
        } else {
            options.files += arg;
        }
    }
    if (options.files.isEmpty()) {
        refuse(QStringLiteral("no files given"));
        return false;
    }
    return true;
}

struct Outcome {
    QString file;
    imaging::RenditionResult result;
};

// The names the copies of each file are written under in the output folder: the file's base
// name, and for a later file of the same base name "NAME (2)", "NAME (3)" and so on, so no
// copy overwrites another of the same run.
QStringList outputBaseNames(const QStringList& files)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString& file : files) {
        const QString base = QFileInfo(file).completeBaseName();
        QString name = base;
        // Tests the names already handed out, not just the base names. For a/x.jpg, b/x.png and
        // c/x.jpg the names are x, x (2) and x (3); a file called "x (2).jpg" after those becomes
        // "x (2) (2)".
        for (int n = 2; taken.contains(name); ++n)
            name = QStringLiteral("%1 (%2)").arg(base).arg(n);
        taken.insert(name);
        names << name;
    }
    return names;
}

Outcome makeOne(const Options& options, const QString& cacheFolder, const QString& file, const QString& outName)
{
    Outcome outcome{file, {}};
    if (options.cache) {
        // Given the absolute path, so a relative name and its full path reach the import alike.
        outcome.result = imaging::importRenditionsFromPath(QFileInfo(file).absoluteFilePath(), options.thumbMax,
                                                           options.displayMax, cacheFolder);
    } else {
        // A failed opening writes its text into the result, which ok() then shows. The mapping
        // must stay alive while makeRendition reads its bytes.
        const MappedFile source = MappedFile::open(file, &outcome.result.error);
        if (!outcome.result.ok())
            return outcome;
        outcome.result = imaging::makeRendition(source.bytes(), options.thumbMax, options.displayMax, QFile::encodeName(file));
    }
    if (!outcome.result.ok() || options.outDir.isEmpty())
        return outcome;

    const auto header = imaging::readRenditionHeader(outcome.result.bytes);
    // The lengths in the header are used to cut the record below, so the record must be known to
    // hold all those bytes first.
    if (!header || !imaging::isCompleteRendition(outcome.result.bytes)) {
        outcome.result.error = QStringLiteral("the rendition record is incomplete");
        return outcome;
    }
    const QString base = QDir(options.outDir).filePath(outName);
    const QString extension = header->format == imaging::PngCopies ? QStringLiteral("png") : QStringLiteral("jpg");
    const QByteArray& bytes = outcome.result.bytes;
    // The record is the header, then the thumbnail, then the display copy. With a thumbLen of 9000
    // the display copy starts 9000 bytes after the header's end. A displayLen of 0 means there is
    // none, and no display file is written.
    const qsizetype thumbAt = imaging::RenditionHeader::Size;
    const qsizetype displayAt = thumbAt + qsizetype(header->thumbLen);
    QString error = writeWholeFile(base + QStringLiteral(".thumb.") + extension, bytes.mid(thumbAt, header->thumbLen));
    if (error.isEmpty() && header->displayLen > 0)
        error = writeWholeFile(base + QStringLiteral(".display.") + extension, bytes.mid(displayAt, header->displayLen));
    // A copy that could not be written makes the whole file a failure, even though the rendition
    // itself was made. After a failed thumbnail the display copy is not tried.
    if (!error.isEmpty())
        outcome.result.error = error;
    return outcome;
}

// Only a failure line names its file. A success line is matched to its file by position, so there
// must be exactly one line per file, in order.
QByteArray reportLine(const Outcome& outcome)
{
    const auto failure = [&](const QString& error) {
        return "{\"file\":" + jsonString(outcome.file) + ",\"error\":" + jsonString(error) + "}\n";
    };
    if (!outcome.result.ok())
        return failure(outcome.result.error);
    const auto header = imaging::readRenditionHeader(outcome.result.bytes);
    if (!header)
        return failure(QStringLiteral("the rendition record is incomplete"));
    QByteArray line = "{\"width\":" + QByteArray::number(header->width);
    line += ",\"height\":" + QByteArray::number(header->height);
    line += ",\"thumbLen\":" + QByteArray::number(header->thumbLen);
    line += ",\"displayLen\":" + QByteArray::number(header->displayLen);
    line += ",\"sourceLen\":" + QByteArray::number(header->sourceLen);
    line += ",\"format\":" + QByteArray::number(header->format);
    if (outcome.result.truncated)
        line += ",\"truncated\":true";
    return line + "}\n";
}

} // namespace

int runRendition(const QStringList& args)
{
    Options options;
    if (!parseArguments(args, options))
        return 2;
    // Made once before any work starts, so an unusable folder ends the run with 2 instead of
    // failing every file.
    if (!options.outDir.isEmpty() && !QDir().mkpath(options.outDir)) {
        std::fprintf(stderr, "rendition: cannot create %s\n", qPrintable(options.outDir));
        return 2;
    }
    const QString cacheFolder = options.cache ? Profile::current().cacheRoot() + QStringLiteral("/photo-renditions") : QString();

    bool anyFailed = false;
    const auto report = [&](const Outcome& outcome) {
        anyFailed = anyFailed || !outcome.result.ok();
        const QByteArray line = reportLine(outcome);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    };

    // Named for the whole list before the threads start, so the names depend on the order given
    // and not on which file finishes first.
    const QStringList outNames = outputBaseNames(options.files);
    // One file, or one at a time: made on this thread, without starting a pool.
    if (options.files.size() == 1 || options.jobs == 1) {
        for (int i = 0; i < options.files.size(); ++i)
            report(makeOne(options, cacheFolder, options.files[i], outNames[i]));
        return anyFailed ? 1 : 0;
    }

    QThreadPool pool;
    if (options.jobs > 0)
        pool.setMaxThreadCount(options.jobs);
    QList<int> indexes;
    for (int i = 0; i < options.files.size(); ++i)
        indexes << i;
    // The function holds references to local variables, so this must not return while work is
    // running. The loop below waits for every result before it does.
    const QFuture<Outcome> future =
        QtConcurrent::mapped(&pool, indexes, [&](int i) { return makeOne(options, cacheFolder, options.files[i], outNames[i]); });

    // Reported in the order given, each as soon as it and those before it are done.
    for (int i = 0; i < options.files.size(); ++i)
        report(future.resultAt(i));
    return anyFailed ? 1 : 0;
}

} // namespace quillory::cli
