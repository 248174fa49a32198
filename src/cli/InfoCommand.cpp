/*
 * Prints a project file's contents as one line of JSON. runInfo opens the file and has its layout
 * read, then describe turns the header and photo entries into the document. Output starts only
 * after all of this has succeeded, so a failed read leaves standard output empty.
 */
#include "InfoCommand.h"

#include "ProjectFileInput.h"

#include <cstdio>

namespace quillory::cli {

namespace {

// A missing key and a non-object both give the fallback, so incomplete headers still print; a key
// present with null stays null.
Json valueOr(const Json& object, const char* key, Json fallback)
{
    if (!object.is_object())
        return fallback;
    const auto found = object.find(key);
    return found != object.end() ? *found : fallback;
}

Json describe(const ProjectFileLayout& layout)
{
    Json out = Json::object();
    out["settings"] = valueOr(layout.header, "settings", nullptr);
    const Json spreads = valueOr(layout.header, "spreads", Json::array());
    out["spreads"] = spreads.is_array() ? spreads.size() : 0;
    // The emptiness test must come before spreads[0]. Only a JSON true counts, not 1 or "true".
    out["cover"] = spreads.is_array() && !spreads.empty() && valueOr(spreads[0], "isCover", false) == Json(true);
    Json photos = Json::array();
    for (const ProjectPhotoBlock& block : layout.photos) {
        Json photo = Json::object();
        for (const char* key : {"id", "name", "size", "aspectRatio", "path"})
            photo[key] = valueOr(block.entry, key, nullptr);
        photo["fullType"] = block.fullType;
        photo["fullLen"] = block.fullLen;
        photo["thumbLen"] = block.thumbLen;
        photos.push_back(std::move(photo));
    }
    out["photos"] = std::move(photos);
    return out;
}

} // namespace

int runInfo(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        std::fputs("usage: quillory-cli info FILE.album\n", stderr);
        return 2;
    }
    QString error;
    std::optional<ProjectFileInput> input = openProjectFile(args[0], error);
    if (!input) {
        std::fprintf(stderr, "%s: %s\n", kInvalidProjectFileText, qPrintable(error));
        return 1;
    }
    try {
        // Photo data is checked against the file's size, not read.
        const ProjectFileLayout layout = readProjectFileLayout(input->reader(), input->size, false);
        // With replace, bytes that are not UTF-8 become U+FFFD; the default handler would throw an
        // exception that the catch below does not take.
        const std::string text = describe(layout).dump(-1, ' ', false, Json::error_handler_t::replace);
        std::printf("%s\n", text.c_str());
        return 0;
    } catch (const ProjectFileError& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}

} // namespace quillory::cli
