#include "ui/cover/CoverSideMenu.h"

#include "bus/CommandBus.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoFileCommands.h"

namespace quillory {

CoverSideMenu::CoverSideMenu(ScreenServices& services, CoverSide side, const PhotoRef& photo, QWidget* parent)
    : QMenu(parent)
    , services_(services)
    , photo_(photo)
{
    setObjectName(QStringLiteral("coverSideMenu"));
    setAccessibleName(side == CoverSide::Back ? QStringLiteral("Back cover photo menu") : QStringLiteral("Front cover photo menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    DesignerSession& session = services.session;
    const auto add = [this](const QString& title) {
        QAction* action = addAction(title);
        action->setObjectName(title);
        return action;
    };
    connect(add(QStringLiteral("Flip Horizontal")), &QAction::triggered, this,
            [&session, side] { session.flipCoverPhoto(side, true); });
    connect(add(QStringLiteral("Flip Vertical")), &QAction::triggered, this,
            [&session, side] { session.flipCoverPhoto(side, false); });
    addSeparator();
    const bool onDisk = services.bus && photo && photo->path && !photo->path->empty();
    QAction* show = add(QStringLiteral("Show in Explorer"));
    QAction* edit = add(QStringLiteral("Edit in Adobe Photoshop"));
    for (QAction* action : {show, edit})
        action->setEnabled(onDisk);
    connect(show, &QAction::triggered, this, [this] { runHostCommand(QStringLiteral("show_in_explorer")); });
    connect(edit, &QAction::triggered, this, [this] { runHostCommand(QStringLiteral("edit_in_photoshop")); });
}

void CoverSideMenu::runHostCommand(const QString& command)
{
    runPhotoFileCommand(services_, photo_, command);
}

} // namespace quillory
