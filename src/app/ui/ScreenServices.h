#pragma once
// What the window's screens work with: the session, the preferences, the designer's view
// state and the machinery over the host's command bus. Tests may leave the bus-backed parts
// out; a screen then leaves out the controls that need them.

namespace quillory {

class AlbumExport;
class CommandBus;
class DesignerSession;
class DesignerViewState;
class PhotoImages;
class PhotoServices;
class Preferences;

struct ScreenServices {
    DesignerSession& session;
    Preferences& preferences;
    PhotoImages& images;
    DesignerViewState& view;
    CommandBus* bus = nullptr;       // host requests (export, files)
    PhotoServices* photos = nullptr; // imports, the image pipeline, display copies
    AlbumExport* exporter = nullptr; // the window's export runs
};

} // namespace quillory
