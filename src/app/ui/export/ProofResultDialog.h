#pragma once
// "Proof is ready": the online album's title and the proof's link, with "Copy Link" (to the
// clipboard) and "Open Proof" (in the system's browser). A click outside it closes it.

#include "ui/export/ProofDialogCard.h"

namespace quillory {

class CommandBus;
class NoticeBoard;

class ProofResultDialog : public ProofDialogCard {
    Q_OBJECT
public:
    // Without a bus the link is opened directly.
    ProofResultDialog(NoticeBoard& notices, CommandBus* bus, QWidget* parent = nullptr);

    void present(const QString& link, const QString& title);
    QString link() const { return link_; }

private:
    void openLink();

    NoticeBoard& notices_;
    CommandBus* bus_;
    QString link_;
    QLabel* title_;
    QLabel* linkLabel_;
};

} // namespace quillory
