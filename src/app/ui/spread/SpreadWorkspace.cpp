#include "ui/spread/SpreadWorkspace.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/SpreadCanvas.h"

#include <QResizeEvent>

namespace quillory {

SpreadWorkspace::SpreadWorkspace(ScreenServices& services, QWidget* parent)
    : QScrollArea(parent)
    , services_(services)
    , canvas_(new SpreadCanvas(services.images))
{
    setObjectName(QStringLiteral("spreadWorkspace"));
    setAccessibleName(QStringLiteral("Spread workspace"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    setWidget(canvas_);

    DesignerSession& session = services.session;
    for (auto signal : {&DesignerSession::albumOpenChanged, &DesignerSession::spreadsChanged, &DesignerSession::activeIndexChanged,
                        &DesignerSession::settingsChanged, &DesignerSession::photosChanged, &DesignerSession::themeChanged})
        connect(&session, signal, this, &SpreadWorkspace::refresh);
    connect(&services.images, &PhotoImages::imageReady, canvas_, &SpreadCanvas::photoImageReady);
    connect(canvas_, &SpreadCanvas::drawingResized, this, &SpreadWorkspace::fitCanvasSize);
    refresh();
}

void SpreadWorkspace::refresh()
{
    const DesignerSession& session = services_.session;
    canvas_->setTheme(session.theme());
    if (session.hasAlbum())
        canvas_->setContent(session.activeSpread(), session.settings());
    else
        canvas_->setContent(nullptr, std::nullopt);
}

void SpreadWorkspace::fitCanvasSize()
{
    // A smaller minimum does not shrink the canvas by itself; resizing it lets the scroll area
    // settle its scroll bars again.
    canvas_->resize(viewport()->size().expandedTo(canvas_->minimumSize()));
}

void SpreadWorkspace::resizeEvent(QResizeEvent* event)
{
    // Fit to the whole workspace, whatever scroll bars the present drawing has, before the
    // scroll area lays the canvas out.
    canvas_->fitTo(event->size());
    QScrollArea::resizeEvent(event);
}

} // namespace quillory
