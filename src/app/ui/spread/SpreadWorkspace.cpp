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

void SpreadWorkspace::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The whole workspace, whatever scroll bars the present drawing needs.
    canvas_->fitTo(event->size());
}

} // namespace quillory
