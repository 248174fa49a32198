/*
 * Prints a summary of a project file as one JSON line, built from the file's layout without
 * loading its photos. runInfo checks the arguments, opens the file and reads the layout; describe
 * then picks the fields to show. Failures to open and failures to parse both end in status 1 and
 * name the file.
 */
#include "InfoCommand.h"

#include "CallHelp.h"
#include "ProjectFileInput.h"

#include <cstdio>

namespace quillory::cli {

namespace {

// The fallback covers a missing key and a value that is not an object. A key that is present with
// null gives null, not the fallback.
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
    // Only the number of spreads is shown: a list of 12 gives 12, and a header whose spreads are
    // not a list gives 0.
    out["spreads"] = spreads.is_array() ? spreads.size() : 0;
    // True only when the first spread's isCover is exactly the JSON value true; a 1 or a text does
    // not count.
    out["cover"] = spreads.is_array() && !spreads.empty() && valueOr(spreads[0], "isCover", false) == Json(true);
    Json photos = Json::array();
    for (const ProjectPhotoBlock& block : layout.photos) {
        Json photo = Json::object();
        for (const char* key : {"id", "name", "size", "aspectRatio", "path"})
            photo[key] = valueOr(block.entry, key, nullptr);
        // The type and lengths come from the block itself, the keys above from its JSON entry,
        // where a missing one shows as null.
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
    const QString info = QStringLiteral("info");
    if (args.isEmpty())
        return wrongCall(QStringLiteral("quillory-cli info: no project file given"), info);
    if (args[0].startsWith(QLatin1String("--")))
        return wrongCall(QStringLiteral("quillory-cli info: unknown option %1").arg(args[0]), info);
    if (args.size() > 1)
        return wrongCall(QStringLiteral("quillory-cli info: unexpected argument: %1").arg(args[1]), info);
    QString error;
    std::optional<ProjectFileInput> input = openProjectFile(args[0], error);
    if (!input) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(projectFileFailure(QString::fromLatin1(kInvalidProjectFileText), args[0], error)));
        return 1;
    }
    try {
        // Photo data is checked against the file's size, not read.
        const ProjectFileLayout layout = readProjectFileLayout(input->reader(), input->size, false);
        // Text that is not valid UTF-8 is printed with replacement characters; the default handler
        // would throw.
        const std::string text = describe(layout).dump(-1, ' ', false, Json::error_handler_t::replace);
        std::printf("%s\n", text.c_str());
        return 0;
    } catch (const ProjectFileError& failure) {
        std::fprintf(stderr, "%s\n", qPrintable(projectFileFailure(QString::fromUtf8(failure.what()), args[0])));
        return 1;
    }
}

} // namespace quillory::cli
