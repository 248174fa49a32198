/*
 * Sends the photo's path to a bus command as JSON and reports only a failure. The session is the
 * reply's context, so a reply after its destruction never reaches the captured pointer.
 */
#include "ui/common/PhotoFileCommands.h"

#include "bus/CommandBus.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"

namespace quillory {

void runPhotoFileCommand(ScreenServices& services, const PhotoRef& photo, const QString& command)
{
    if (!services.bus || !photo || !photo->path)
        return;
    Json args = Json::object();
    args["path"] = *photo->path;
    DesignerSession* session = &services.session;
    services.bus->invoke(command, BusPayload::json(std::move(args))).then(session, [session](const BusResult& result) {
        if (result.isError())
            session->notify(result.error, NoticeKind::Error);
    });
}

} // namespace quillory
