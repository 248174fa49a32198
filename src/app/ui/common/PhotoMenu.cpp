#include "ui/common/PhotoMenu.h"

#include "bus/CommandBus.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"

namespace quillory {

PhotoMenu::PhotoMenu(ScreenServices& services, const PhotoRef& photo, std::function<void(bool horizontal)> flip,
                     QWidget* parent)
    : QMenu(parent)
    , services_(services)
    , photo_(photo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(addTitled(QStringLiteral("Flip Horizontal")), &QAction::triggered, this, [flip] { flip(true); });
    connect(addTitled(QStringLiteral("Flip Vertical")), &QAction::triggered, this, [flip] { flip(false); });
    addSeparator();
    // "Replace Image…" and "Reload from Original", followed by a separator, belong here once
    // replacing and relinking a single photo exist.
    const bool onDisk = services.bus && photo && photo->path && !photo->path->empty();
    QAction* show = addTitled(QStringLiteral("Show in Explorer"));
    QAction* edit = addTitled(QStringLiteral("Edit in Adobe Photoshop"));
    for (QAction* action : {show, edit})
        action->setEnabled(onDisk);
    connect(show, &QAction::triggered, this, [this] { runFileCommand(QStringLiteral("show_in_explorer")); });
    connect(edit, &QAction::triggered, this, [this] { runFileCommand(QStringLiteral("edit_in_photoshop")); });
}

QAction* PhotoMenu::addTitled(const QString& title)
{
    QAction* action = addAction(title);
    action->setObjectName(title);
    return action;
}

void PhotoMenu::runFileCommand(const QString& command)
{
    if (!services_.bus || !photo_ || !photo_->path)
        return;
    Json args = Json::object();
    args["path"] = *photo_->path;
    DesignerSession* session = &services_.session;
    services_.bus->invoke(command, BusPayload::json(std::move(args))).then(session, [session](const BusResult& result) {
        if (result.isError())
            session->notify(result.error, NoticeKind::Error);
    });
}

} // namespace quillory
