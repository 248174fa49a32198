#pragma once
// The tool's help words and wrong-call line (CommandPages.h) for words held as QString.

#include "CommandPages.h"

#include <QString>
#include <QStringList>

namespace quillory::cli {

// Words as the system gave them (files/SystemPath.h).
std::string systemWord(const QString& word);
Words systemWords(const QStringList& words);

bool isHelpWord(const QString& word);
bool asksForHelp(const QStringList& args);

// The line of a call that cannot run, the texts in the system's encoding; answers 2.
int wrongCall(const QString& problem, const QString& command = {});

} // namespace quillory::cli
