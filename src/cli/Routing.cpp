#include "Routing.h"

#include "LayoutCommand.h"
#include "WordText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

namespace quillory::cli {

namespace {

// The index of the first `word` at or after `from`; -1 when there is none.
long indexOf(const Words& words, std::string_view word, size_t from = 0)
{
    const auto found = std::find(words.begin() + long(std::min(from, words.size())), words.end(), word);
    return found == words.end() ? -1 : long(found - words.begin());
}

// The script's bytes as the invoke command reads them: through QFile, which names a file by
// UTF-8 text, so a name that is not UTF-8 reads nothing.
std::string scriptBytes(const std::string& path)
{
    std::string bytes;
    if (!isValidUtf8(path))
        return bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        for (size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, read);
        std::fclose(file);
    }
    return bytes;
}

// An absolute path without empty, "." or ".." parts and without a slash at its end: a
// profile folder the parts would name and test exactly as written.
bool isPlainAbsolutePath(std::string_view path)
{
    if (path == "/")
        return true;
    if (!path.starts_with('/') || path.ends_with('/'))
        return false;
    for (const std::string_view part : splitWord(path.substr(1), '/'))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

// The profile folder the parts take when no --profile is given: QUILLORY_PROFILE, empty for
// none. None when it is not written plainly enough to be tested here as the parts test it.
std::optional<std::string> plainProfileFolder()
{
    const char* folder = std::getenv("QUILLORY_PROFILE");
    if (!folder || !*folder)
        return std::string();
    if (!isValidUtf8(folder) || !isPlainAbsolutePath(folder))
        return std::nullopt;
    return std::string(folder);
}

bool isExistingFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

bool needsDrawing(const Words& words)
{
    // Help pages are text only. The first word is the program's.
    const Words afterProgram(words.empty() ? words.end() : words.begin() + 1, words.end());
    if ((words.size() > 1 && isHelpCommand(words[1])) || asksForHelp(afterProgram))
        return false;
    // Exports and proofs draw text (photo numbers, cover titles), which needs the font
    // database; the print check lays out the cover's title.
    for (const std::string_view drawing : {"export", "proof", "preflight"}) {
        const long at = indexOf(words, drawing);
        if (words.size() > 1 && at >= 1 && at <= 3)
            return true;
    }
    const long invoke = indexOf(words, "invoke");
    if (invoke < 1)
        return false;
    // The words after "invoke", joined by spaces, and the script's text right after them.
    std::string requests;
    for (size_t i = size_t(invoke) + 1; i < words.size(); ++i) {
        if (i > size_t(invoke) + 1)
            requests += ' ';
        requests += words[i];
    }
    const long script = indexOf(words, "--script", size_t(invoke));
    if (script > 0 && size_t(script) + 1 < words.size())
        requests += scriptBytes(words[size_t(script) + 1]);
    for (const std::string_view command : {"list_system_fonts", "sample_screen_color"})
        if (requests.find(command) != std::string::npos)
            return true;
    return false;
}

std::optional<int> answerAlone(const Words& words)
{
    // The parts read every form of --profile.
    for (const std::string& word : words)
        if (word.starts_with("--profile"))
            return std::nullopt;
    if (words.size() < 2)
        return wrongCall("quillory-cli: no command given");
    const std::string& command = words[1];
    const Words rest(words.begin() + 2, words.end());
    if (isHelpCommand(command)) {
        if (rest.empty()) {
            printOverview();
            return 0;
        }
        if (rest.size() > 1) {
            if (!isValidUtf8(rest[1]))
                return std::nullopt;
            return wrongCall("quillory-cli help: unexpected argument: " + rest[1]);
        }
        const CommandPage* page = findCommandPage(rest[0]);
        if (!page) {
            if (!isValidUtf8(rest[0]))
                return std::nullopt;
            return wrongCall("quillory-cli: unknown command \"" + rest[0] + "\"");
        }
        printHelp(page->help);
        return 0;
    }
    if (command == "--version") {
        printVersion();
        return 0;
    }
    // A word that is not UTF-8 is spelled back by the parts, as they always spelled it.
    const CommandPage* page = findCommandPage(command);
    if (!page) {
        if (!isValidUtf8(command))
            return std::nullopt;
        return wrongCall("quillory-cli: unknown " + std::string(command.starts_with('-') ? "option" : "command") + " \"" + command
                         + "\"");
    }
    if (asksForHelp(rest)) {
        printHelp(page->help);
        return 0;
    }
    if (command != "layout")
        return std::nullopt;
    // A profile that names a file is refused before any command runs.
    const std::optional<std::string> profile = plainProfileFolder();
    if (!profile)
        return std::nullopt;
    if (isExistingFile(*profile))
        return wrongCall("quillory-cli: the profile " + *profile + " is not a folder");
    return runLayout(rest);
}

} // namespace quillory::cli
