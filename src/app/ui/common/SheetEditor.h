#pragma once
// An editor the spread canvas lays over its drawing area for a sheet it does not edit itself
// (the cover). The workspace makes it and hands it to the canvas; the canvas gives it the
// sheet, the zoom and the theme, and places it.

#include "document/Album.h"
#include "imaging/OutputProfile.h"
#include "session/ThemeName.h"

#include <QWidget>

#include <memory>

namespace quillory {

class SheetEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The sheet shown and the album it belongs to; the editor takes the sheet's size.
    virtual void setContent(const SpreadRef& sheet, const AlbumSettings& settings) = 0;
    virtual void setZoom(double zoom) = 0;
    virtual void setTheme(ThemeName theme) = 0;
    virtual const SpreadRef& cover() const = 0;
    // Pictures still being decoded or prepared.
    virtual bool picturesPending() const = 0;
    // The safe-zone guides over the sheet (the canvas draws the bleed around it).
    virtual void setShowGuides(bool on) = 0;
    // Shows the sheet through the output profile's proof; none shows it as it is.
    virtual void setProofTransform(std::shared_ptr<const imaging::PixelTransform> proof) = 0;
};

} // namespace quillory
