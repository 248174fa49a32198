/*
 * Recognises requests for help among a call's words, and writes help pages to standard output and
 * refusals to standard error.
 */
#include "CallHelp.h"

#include <cstdio>

namespace quillory::cli {

bool isHelpWord(const QString& word)
{
    return word == QLatin1String("--help") || word == QLatin1String("-h");
}

bool asksForHelp(const QStringList& args)
{
    for (const QString& word : args) {
        // Ends the search, so the words "-- -h" give false.
        if (word == QLatin1String("--"))
            return false;
        if (isHelpWord(word))
            return true;
    }
    return false;
}

int wrongCall(const QString& problem, const QString& command)
{
    const QString help = command.isEmpty() ? QStringLiteral("quillory-cli --help") : QStringLiteral("quillory-cli %1 --help").arg(command);
    std::fprintf(stderr, "%s (see %s)\n", qPrintable(problem), qPrintable(help));
    return 2;
}

void printHelp(const char* page)
{
    // Adds no line break, so the page has to end with its own.
    std::fputs(page, stdout);
}

} // namespace quillory::cli
