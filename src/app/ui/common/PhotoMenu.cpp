/*
 * Builds a photo's menu and carries out its choices: flips and replacing go to the caller's
 * callbacks, reloading to the photo services, and the file actions through one shared helper to
 * the bus. Which actions are enabled is settled once, during construction. The menu deletes itself
 * when closed, so it must be created with new and not used afterwards.
 */
#include "ui/common/PhotoMenu.h"

#include "bus/CommandBus.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/ScreenServices.h"

#include <algorithm>

namespace quillory {

PhotoMenu::PhotoMenu(ScreenServices& services, const PhotoRef& photo, const std::function<void(bool horizontal)>& flip,
                     const std::function<void()>& replace, QWidget* parent)
    : QMenu(parent)
    , services_(services)
    , photo_(photo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(addTitled(QStringLiteral("Flip Horizontal")), &QAction::triggered, this, [flip] { flip(true); });
    connect(addTitled(QStringLiteral("Flip Vertical")), &QAction::triggered, this, [flip] { flip(false); });
    addSeparator();

    const bool inHost = services.bus && services.photos;
    const bool onDisk = inHost && photo && photo->path && !photo->path->empty();
    QAction* replaceAction = addTitled(QStringLiteral("Replace Image…"));
    // An empty std::function throws when called, so without a callback the action stays disabled
    // and cannot trigger.
    replaceAction->setEnabled(inHost && replace);
    connect(replaceAction, &QAction::triggered, this, [replace] { replace(); });
    QAction* reload = addTitled(QStringLiteral("Reload from Original"));
    connect(reload, &QAction::triggered, this, [this] {
        if (services_.photos)
            services_.photos->originals().reloadFromOriginal(photo_);
    });
    addSeparator();
    QAction* show = addTitled(QStringLiteral("Show in Explorer"));
    QAction* edit = addTitled(QStringLiteral("Edit in Adobe Photoshop"));
    for (QAction* action : {reload, show, edit})
        action->setEnabled(onDisk);
    connect(show, &QAction::triggered, this,
            [this] { runFileCommand(QStringLiteral("show_in_explorer"), {}, QStringLiteral("Could not open Explorer")); });
    connect(edit, &QAction::triggered, this, [this] {
        runFileCommand(QStringLiteral("edit_in_photoshop"), QStringLiteral("Opening in Photoshop…"),
                       QStringLiteral("Could not open Photoshop"));
    });
}

void PhotoMenu::openAt(QPoint global, const QRect& window)
{
    const QSize size = sizeHint();
    const QRect inside = window.adjusted(kWindowInset, kWindowInset, -kWindowInset, -kWindowInset);
    // QRect::right() is the last column inside, hence the + 1. With `inside` spanning 10 to 789, a
    // menu 200 wide asked for at 700 opens at 590. The outer max lets the left edge win when the
    // menu is wider than the space.
    const int x = std::max(inside.left(), std::min(global.x(), inside.right() + 1 - size.width()));
    const int y = std::max(inside.top(), std::min(global.y(), inside.bottom() + 1 - size.height()));
    popup(QPoint(x, y));
}

QAction* PhotoMenu::addTitled(const QString& title)
{
    QAction* action = addAction(title);
    action->setObjectName(title);
    return action;
}

void PhotoMenu::runFileCommand(const QString& command, const QString& done, const QString& failure)
{
    NoticeBoard* notices = &services_.session.noticeBoard();
    if (!photo_ || !photo_->path || photo_->path->empty()) {
        notices->notify(QStringLiteral("No file path available"), NoticeKind::Error);
        return;
    }
    if (!services_.bus)
        return;
    Json args = Json::object();
    args["path"] = *photo_->path;
    // The notice board is the context, and `this` is not captured, because the menu may be gone
    // before the reply comes.
    services_.bus->invoke(command, BusPayload::json(std::move(args)))
        .then(notices, [notices, done, failure](const BusResult& result) {
            // The host's own error text wins over `failure`; an empty `done` keeps success silent,
            // as for Explorer.
            if (result.isError())
                notices->notify(result.error.isEmpty() ? failure : result.error, NoticeKind::Error);
            else if (!done.isEmpty())
                notices->notify(done, NoticeKind::Success);
        });
}

} // namespace quillory
