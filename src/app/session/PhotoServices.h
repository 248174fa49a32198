#pragma once
// The photo machinery of a designer session over the host's command bus: the image pipeline,
// the display loader (serving the session's background display requests and the photo
// analyser's look-ups of ready display images), the import runs, and what is done with the
// photos' original files (locating, replacing, reloading, watching them). Made once, after the
// session and the bus, and destroyed before them.

#include "session/DisplayLoader.h"
#include "session/ImagePipeline.h"
#include "session/OriginalsWatcher.h"
#include "session/PhotoImport.h"
#include "session/PhotoOriginals.h"

#include <QObject>

namespace quillory {

class CommandBus;
class DesignerSession;

class PhotoServices : public QObject {
    Q_OBJECT
public:
    // `backgroundDisplayWorkers` 0 means the count for this machine.
    PhotoServices(DesignerSession& session, CommandBus& bus, int backgroundDisplayWorkers = 0, QObject* parent = nullptr);
    ~PhotoServices() override;

    ImagePipeline& pipeline() { return pipeline_; }
    DisplayLoader& displayLoader() { return displayLoader_; }
    PhotoImport& imports() { return imports_; }
    PhotoOriginals& originals() { return originals_; }
    OriginalsWatcher& watcher() { return watcher_; }

private:
    DesignerSession& session_;
    ImagePipeline pipeline_;
    DisplayLoader displayLoader_;
    PhotoImport imports_;
    PhotoOriginals originals_;
    OriginalsWatcher watcher_;
};

} // namespace quillory
