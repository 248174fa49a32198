/*
 * Registers two background commands that make reduced copies of a photo, one from a path with a
 * cache folder and one from bytes in the request body. Each handler checks its request first and
 * returns either a failure or a closure that does the imaging work. Both closures hand their
 * result to renditionAnswer, so errors and shortened images are reported the same way.
 */
#include "commands/RenditionCommands.h"

#include "bus/CommandArguments.h"
#include "bus/CommandBus.h"
#include "imaging/RenditionService.h"

namespace quillory {

namespace {

// The rendition as a binary answer, marked when its image data ended early.
BusResult renditionAnswer(imaging::RenditionResult result)
{
    if (!result.ok())
        return BusResult::failure(result.error);
    BusHeaders headers;
    // The header is added only for shortened image data, so a complete rendition carries no such
    // header rather than one with a zero value.
    if (result.truncated)
        headers.append({QString::fromLatin1(imaging::TruncatedHeader), QByteArray("1")});
    return BusResult::binary(std::move(result.bytes), std::move(headers));
}

} // namespace

void registerRenditionCommands(CommandBus& bus)
{
    // The first handler captures this reference, so the context must outlive the registered
    // command.
    HostContext& host = bus.context();
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("import_renditions"), Runs::Background, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString path = args.text("path");
        const std::uint32_t thumbMax = args.u32("thumbMax");
        const std::uint32_t displayMax = args.u32("displayMax");
        // One check after the three reads covers them all; no work is prepared from a missing or
        // malformed argument.
        if (!args.ok())
            return args.failure();
        // Copied while the handler runs, so the closure holds its own path and does not reach into
        // the host later.
        const QString cache = host.renditionCacheFolder;
        return [path, thumbMax, displayMax, cache]() -> BusResult {
            return renditionAnswer(imaging::importRenditionsFromPath(path, thumbMax, displayMax, cache));
        };
    });

    bus.add(QStringLiteral("import_renditions_from_bytes"), Runs::Background,
            [](const BusRequest& request) -> CommandBus::Prepared {
                const std::uint32_t thumbMax =
                    imaging::parseMaxHeader(request.header(QStringLiteral("x-thumb-max")), imaging::DefaultThumbMax);
                const std::uint32_t displayMax =
                    imaging::parseMaxHeader(request.header(QStringLiteral("x-display-max")), imaging::DefaultDisplayMax);
                // This check must come before the body is dereferenced below.
                if (!request.payload.isBytes())
                    return BusResult::failure(QStringLiteral("expected binary body"));
                // The closure keeps this QByteArray by value and does not refer to the request
                // when it runs.
                const QByteArray body = *request.payload.body;
                return [body, thumbMax, displayMax]() -> BusResult {
                    return renditionAnswer(imaging::makeRendition(body, thumbMax, displayMax));
                };
            });
}

} // namespace quillory
