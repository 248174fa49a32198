#include "ui/spread/FrameContextMenu.h"

#include "bus/CommandBus.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoFileCommands.h"

#include <algorithm>

namespace quillory {

FrameContextMenu::FrameContextMenu(ScreenServices& services, FrameKey frame, const PhotoRef& photo, QWidget* parent)
    : QMenu(parent)
    , services_(services)
    , photo_(photo)
{
    setObjectName(QStringLiteral("frameContextMenu"));
    setAccessibleName(QStringLiteral("Frame menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    DesignerSession& session = services.session;
    const auto add = [this](const QString& title) {
        QAction* action = addAction(title);
        action->setObjectName(title);
        return action;
    };
    connect(add(QStringLiteral("Flip Horizontal")), &QAction::triggered, this,
            [&session, frame] { session.flipFramePhoto(frame.rightPage, frame.index, true); });
    connect(add(QStringLiteral("Flip Vertical")), &QAction::triggered, this,
            [&session, frame] { session.flipFramePhoto(frame.rightPage, frame.index, false); });
    addSeparator();
    // "Replace Image…" and "Reload from Original", followed by a separator, belong here once
    // replacing and relinking a single photo exist.
    const bool onDisk = services.bus && photo && photo->path && !photo->path->empty();
    QAction* show = add(QStringLiteral("Show in Explorer"));
    QAction* edit = add(QStringLiteral("Edit in Adobe Photoshop"));
    for (QAction* action : {show, edit})
        action->setEnabled(onDisk);
    connect(show, &QAction::triggered, this, [this] { runHostCommand(QStringLiteral("show_in_explorer")); });
    connect(edit, &QAction::triggered, this, [this] { runHostCommand(QStringLiteral("edit_in_photoshop")); });
}

void FrameContextMenu::openAt(QPoint global, const QRect& window)
{
    const QSize size = sizeHint();
    const QRect inside = window.adjusted(kWindowInset, kWindowInset, -kWindowInset, -kWindowInset);
    const int x = std::max(inside.left(), std::min(global.x(), inside.right() + 1 - size.width()));
    const int y = std::max(inside.top(), std::min(global.y(), inside.bottom() + 1 - size.height()));
    popup(QPoint(x, y));
}

void FrameContextMenu::runHostCommand(const QString& command)
{
    runPhotoFileCommand(services_, photo_, command);
}

} // namespace quillory
