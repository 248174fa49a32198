/*
 * Mirrors the open progress of the session's project in a card centred over the host. The
 * constructor builds the labels and the bar once; afterwards openProgressChanged runs follow(),
 * which copies the current values into them and opens or closes the overlay. No progress is stored
 * here, so the project stays the one source of what is shown.
 */
#include "ui/designer/OpenProgressWindow.h"

#include "session/DesignerSession.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quillory {

OpenProgressWindow::OpenProgressWindow(DesignerSession& session, QWidget* host)
    : WindowOverlay(host)
    , session_(session)
{
    setObjectName(QStringLiteral("openProgress"));
    auto* outer = new QVBoxLayout(this);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("openProgressCard"));
    card->setFixedWidth(400);
    outer->addWidget(card, 0, Qt::AlignCenter);
    setContent(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    title_ = new QLabel(card);
    title_->setObjectName(QStringLiteral("openProgressTitle"));
    label_ = new QLabel(card);
    label_->setObjectName(QStringLiteral("openProgressLabel"));
    label_->setProperty("role", QStringLiteral("secondary"));
    bar_ = new QProgressBar(card);
    bar_->setObjectName(QStringLiteral("openProgressBar"));
    // follow() passes percent() straight to the bar, so the range has to stay 0 to 100.
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);
    count_ = new QLabel(card);
    count_->setObjectName(QStringLiteral("openProgressCount"));
    count_->setProperty("role", QStringLiteral("muted"));
    column->addWidget(title_);
    column->addWidget(label_);
    column->addWidget(bar_);
    column->addWidget(count_);

    // The signal reports changes only, so follow() also runs once by hand to pick up a progress
    // that began earlier. It writes to the labels and the bar, which must exist by then.
    connect(&session_.project(), &ProjectLife::openProgressChanged, this, &OpenProgressWindow::follow);
    follow();
}

void OpenProgressWindow::follow()
{
    const auto progress = session_.project().openProgress();
    if (progress) {
        title_->setText(progress->title());
        label_->setText(progress->label());
        bar_->setValue(progress->percent());
        count_->setText(progress->count());
        setAccessibleName(progress->title());
        bar_->setAccessibleName(progress->label());
    }
    // Without a progress the texts keep their last values and only the overlay closes.
    setOpen(progress.has_value());
}

} // namespace quillory
