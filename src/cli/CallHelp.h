#pragma once
// How the tool answers a call for help and a call it cannot run.

#include <QString>
#include <QStringList>

namespace quillory::cli {

// True for the words that ask for help: "--help" and "-h".
bool isHelpWord(const QString& word);

// True when a subcommand's words ask for its help page: "--help" or "-h" before any "--"
// (after which every word is a file name).
bool asksForHelp(const QStringList& args);

// A call that cannot run: prints "PROBLEM (see quillory-cli [COMMAND] --help)" as one line
// on standard error and answers the exit status 2.
int wrongCall(const QString& problem, const QString& command = {});

// Prints a help page on standard output.
void printHelp(const char* page);

} // namespace quillory::cli
