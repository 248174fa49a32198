/*
 * Converts Qt strings to byte words and passes them to the plain-string functions of the same
 * names, so help words and wrong-call lines have one implementation.
 */
#include "CallHelp.h"

#include "files/SystemPath.h"

namespace quillory::cli {

std::string systemWord(const QString& word)
{
    // A word that systemPath cannot convert becomes an empty word here, not an error.
    return systemPath(word).value_or(QByteArray()).toStdString();
}

Words systemWords(const QStringList& words)
{
    Words bytes;
    bytes.reserve(size_t(words.size()));
    for (const QString& word : words)
        bytes.push_back(systemWord(word));
    return bytes;
}

bool isHelpWord(const QString& word)
{
    return isHelpWord(word.toStdString());
}

bool asksForHelp(const QStringList& args)
{
    return asksForHelp(systemWords(args));
}

int wrongCall(const QString& problem, const QString& command)
{
    return wrongCall(problem.toLocal8Bit().toStdString(), command.toLocal8Bit().toStdString());
}

} // namespace quillory::cli
