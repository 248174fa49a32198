/*
 * Shows a finished proof's link and offers to copy or open it. One dialog can serve many proofs:
 * present() replaces the stored link and both labels, and the buttons read the link when they are
 * clicked. Opening goes through the command bus if there is one and otherwise straight to the
 * desktop.
 */
#include "ui/export/ProofResultDialog.h"

#include "bus/CommandBus.h"
#include "session/NoticeBoard.h"
#include "ui/export/OutsideClickCloser.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace quillory {

ProofResultDialog::ProofResultDialog(NoticeBoard& notices, CommandBus* bus, QWidget* parent)
    : ProofDialogCard(QStringLiteral("Proof is ready"), QStringLiteral("proofResultDialog"), parent)
    , notices_(notices)
    , bus_(bus)
{
    new OutsideClickCloser(this);
    title_ = addText(QString(), QStringLiteral("proofResultTitle"));
    linkLabel_ = addText(QString(), QStringLiteral("proofResultLink"));
    // A selectable label lets the user copy the link by hand as well.
    linkLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* copy = addButton(QStringLiteral("Copy Link"), QStringLiteral("proofCopyLink"));
    auto* open = addButton(QStringLiteral("Open Proof"), QStringLiteral("proofOpen"), true);
    connect(copy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(link_);
        notices_.notify(QStringLiteral("Proof link copied"), NoticeKind::Success);
    });
    connect(open, &QPushButton::clicked, this, &ProofResultDialog::openLink);
}

void ProofResultDialog::present(const QString& link, const QString& title)
{
    link_ = link;
    title_->setText(title);
    title_->setAccessibleName(title);
    linkLabel_->setText(link);
    linkLabel_->setAccessibleName(link);
    // The wrapped texts may need another height than those of the previous proof.
    adjustSize();
    show();
    raise();
    // Raising and activating bring a dialog that is already open back to the front.
    activateWindow();
}

void ProofResultDialog::openLink()
{
    // The bus answers later, when present() may already have replaced link_; the copy makes the
    // fallback open the link that was clicked.
    const QString link = link_;
    if (!bus_) {
        QDesktopServices::openUrl(QUrl(link));
        return;
    }
    Json args = Json::object();
    args["url"] = link.toStdString();
    // When the host cannot open it, the link is handed to the desktop directly.
    bus_->invoke(QStringLiteral("open_url"), BusPayload::json(std::move(args))).then(this, [link](const BusResult& result) {
        if (result.isError())
            QDesktopServices::openUrl(QUrl(link));
    });
}

} // namespace quillory
