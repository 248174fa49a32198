#pragma once
// The general route of the decoder: a picture the row readers do not take (WebP, TIFF, BMP,
// and JPEG files libjpeg-turbo's route refuses) decoded whole by Qt's image readers, which
// recognise the format from the content. Qt's readers live in the Gui part of the program
// (GuiPart.h); the decoder sees them through this interface.

#include "imaging/RowSink.h"

#include <QSize>
#include <QString>

namespace quillory::imaging {

class GeneralImageReader {
public:
    virtual ~GeneralImageReader() = default;

    // Why the picture cannot be decoded; empty when it can.
    virtual QString error() const = 0;
    // Known from the header, and again once decoded: the stored size, the size the rows
    // come in (reduced when the reader decodes at a scale) and their layout.
    virtual QSize sourceSize() const = 0;
    virtual QSize size() const = 0;
    virtual PixelLayout layout() const = 0;
    // The memory the decode takes at its peak, estimated from the header.
    virtual quint64 memoryNeeded() const = 0;

    // Decodes the whole picture; false, with error() set, when it cannot.
    virtual bool decode() = 0;
    // Hands the decoded picture's rows to `sink` in layout(), converting a few rows at a
    // time, and lets the picture go.
    virtual void sendRows(RowSink& sink) = 0;
};

} // namespace quillory::imaging
