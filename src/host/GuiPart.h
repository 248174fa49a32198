#pragma once
// What the host reaches only through Qt Gui: pictures in the formats only Qt's image plugins
// read, the density Qt gives new pictures, and the desktop's services. quillory-host never
// links Qt Gui; the part of the program that does (quillory-host-gui) installs itself here
// when it is linked in, and a program that keeps Qt Gui out of its start-up names a loader
// that brings the part in when it is first needed.

#include "imaging/ImageEncoder.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace quillory {

namespace imaging {
class GeneralImageReader;
}

class GuiPart {
public:
    virtual ~GuiPart() = default;

    // A reader of `bytes` through Qt's image plugins, for a caller that needs `target` pixels
    // on the longest side.
    virtual std::unique_ptr<imaging::GeneralImageReader> openImage(QByteArrayView bytes, quint32 target) const = 0;
    // The density Qt gives a picture made now.
    virtual imaging::PngDensity newImageDensity() const = 0;
    // DesktopLauncher's calls that need the desktop's services.
    virtual QString showInFileManager(const QString& path) const = 0;
    virtual QString openUrl(const QString& url) const = 0;
};

// Called once, by the part itself as it is loaded.
void installGuiPart(const GuiPart& part);

// Brings the part in the first time it is needed; answers it, or null (having said why on
// standard error) when it cannot be had.
using GuiPartLoader = const GuiPart* (*)();
void setGuiPartLoader(GuiPartLoader load);

// The part, loaded now when it is not yet; null when the program has none.
const GuiPart* guiPart();

// The part when it is already there; never loads it.
const GuiPart* presentGuiPart();

} // namespace quillory
