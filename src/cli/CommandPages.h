#pragma once
// The tool's words that need nothing but text: the overview of its commands, each command's
// page (usage, arguments and options with their defaults), the help words, a wrong call's
// line and the version line. Standard C++ only: the tool answers these without loading Qt.

#include <string>
#include <string_view>
#include <vector>

namespace quillory::cli {

// The words of a call as the system gave them: bytes, not necessarily UTF-8.
using Words = std::vector<std::string>;

struct CommandPage {
    const char* name;
    const char* purpose; // its line in the overview
    const char* help;    // its own page
};

// Every command, in the order the overview lists them.
const std::vector<CommandPage>& commandPages();
// The page of a command; null for a word that names none.
const CommandPage* findCommandPage(std::string_view name);

// The overview: usage, the commands with their purposes, the options.
void printOverview();
// Prints a help page on standard output.
void printHelp(const char* page);
// "Quillory VERSION" and a newline, on standard output.
void printVersion();

// True for the words that ask for help: "--help" and "-h".
bool isHelpWord(std::string_view word);
// True for the words that ask for the overview or a page as the command: "help" and the
// help words.
bool isHelpCommand(std::string_view word);
// True when a command's words ask for its help page: "--help" or "-h" before any "--"
// (after which every word is a file name).
bool asksForHelp(const Words& args);

// A call that cannot run: prints "PROBLEM (see quillory-cli [COMMAND] --help)" as one line
// on standard error and answers the exit status 2.
int wrongCall(std::string_view problem, std::string_view command = {});

} // namespace quillory::cli
