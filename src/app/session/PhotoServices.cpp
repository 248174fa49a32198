/*
 * Wires the photo workers to the session. Wanted display images go to the loader, damage reports
 * go back to the session, and the session's photo analyser gets a look-up of ready images that the
 * destructor withdraws.
 */
#include "session/PhotoServices.h"

#include "session/DesignerSession.h"

namespace quillory {

// Member order matters: the loader's callback uses `pipeline_`, and the later members take
// references to the earlier ones.
PhotoServices::PhotoServices(DesignerSession& session, CommandBus& bus, int backgroundDisplayWorkers, QObject* parent)
    : QObject(parent)
    , session_(session)
    , pipeline_(bus)
    , displayLoader_([this](const PhotoRef& photo) { return pipeline_.displayRenditionFor(photo); }, backgroundDisplayWorkers)
    , imports_(session, pipeline_, bus)
    , originals_(session, pipeline_, displayLoader_, bus)
    , watcher_(session, originals_, bus)
{
    connect(&session, &DesignerSession::displayImagesWanted, &displayLoader_, [this](const QList<PhotoRef>& photos) {
        for (const PhotoRef& photo : photos)
            displayLoader_.requestDisplay(photo);
    });
    connect(&pipeline_, &ImagePipeline::photoFoundDamaged, &session,
            [&session](const QString& photoId) { session.markPhotoDamaged(photoId.toStdString()); });
    session.layout().photoAnalyser().setDisplayLookup(
        [this](const PoolPhoto& photo) { return displayLoader_.readyDisplayUrl(photo.id); });
}

PhotoServices::~PhotoServices()
{
    // The analyser belongs to the session, which outlives this object, so a look-up left in place
    // would call into a destroyed loader.
    session_.layout().photoAnalyser().setDisplayLookup({});
}

} // namespace quillory
